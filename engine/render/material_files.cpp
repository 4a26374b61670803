/*
 * Reads a folder of JSON files into the texture and material libraries in three passes: parse the
 * files, load the texture lists, then load the material lists. The parsed documents are kept until
 * the last pass. One error list collects problems from all passes, so an unreadable file does not
 * stop the others.
 */
#include "engine/render/material_files.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/material_library.h"
#include "engine/render/texture_library.h"

namespace engine {
namespace fs = std::filesystem;

std::vector<ContentError> loadMaterialFolder(const fs::path& dir, MaterialLibrary& materials,
                                             TextureLibrary& textures) {
    std::vector<ContentError> errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return errors;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and a repeated material name keeps its first definition, so
    // sorting fixes which file wins: a.json beats b.json.
    std::sort(files.begin(), files.end());

    std::vector<std::pair<std::string, Json>> docs;
    for (const fs::path& f : files) {
        Json doc;
        if (!readJsonFile(f, doc, errors)) continue;
        if (!doc.is_object()) {
            errors.push_back({f.string(), "", "", 0, "expected an object with a \"materials\" list"});
            continue;
        }
        for (auto& [key, value] : doc.items())
            if (key != "materials" && key != "textures") errors.push_back({f.string(), "", key, 0, "unknown key"});
        docs.emplace_back(f.string(), std::move(doc));
    }
    for (auto& [file, doc] : docs)
        if (doc.contains("textures")) textures.load(doc["textures"], file, "textures", errors);
    for (auto& [file, doc] : docs)
        if (doc.contains("materials")) materials.load(doc["materials"], file, "materials", errors, &textures);
    return errors;
}

}  // namespace engine
