// Feeds arbitrary bytes to the scene loader with the game's registered types and prefab files on disk: it must
// report errors, never crash, hang or leak.
//
// An input is a scene file, optionally followed by prefab files, each after a line "=== NAME" (prefabs/NAME.json),
// so that the fuzzer can build prefabs that contain or refer to each other. The shipped prefabs are there too.
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/engine_services.h"  // registerEngineTypes
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"
#include "game/register_game_types.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(FP_SOURCE_CONTENT_DIR) / "prefabs";

// A content folder of this process's own, holding the shipped prefabs.
const fs::path& contentRoot() {
    static const fs::path root = [] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // libFuzzer ends without running exit handlers: clear away the folders of runs that are over instead.
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("fp-fuzz-scene-", 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + 14, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
        }
        fs::path dir = base / ("fp-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(dir / "prefabs");
        for (auto& entry : fs::directory_iterator(kShipped, ec))
            fs::copy_file(entry.path(), dir / "prefabs" / entry.path().filename(), fs::copy_options::overwrite_existing,
                          ec);
        return dir;
    }();
    return root;
}

// Writes every "=== NAME" section as prefabs/NAME.json, adding NAME to WRITTEN; the scene text before the first.
std::string_view writeSections(std::string_view input, std::vector<std::string>& written) {
    constexpr std::string_view kMark = "\n=== ";
    std::size_t at = input.find(kMark);
    std::string_view scene = input.substr(0, at);
    while (at != std::string_view::npos && written.size() < 16) {
        std::size_t nameStart = at + kMark.size();
        std::size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) break;
        std::string name(input.substr(nameStart, nameEnd - nameStart));
        at = input.find(kMark, nameEnd);
        std::string_view body = input.substr(nameEnd + 1, at == std::string_view::npos ? at : at - nameEnd - 1);
        bool plain = !name.empty() && name.size() <= 32;
        for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (!plain) continue;
        std::ofstream(contentRoot() / "prefabs" / (name + ".json"), std::ios::binary) << body;
        written.push_back(std::move(name));
    }
    return scene;
}

// Puts the prefab folder back as it was: the shipped files, nothing else.
void restore(const std::vector<std::string>& written) {
    std::error_code ec;
    for (const std::string& name : written) {
        const fs::path file = contentRoot() / "prefabs" / (name + ".json");
        if (fs::exists(kShipped / (name + ".json"), ec))
            fs::copy_file(kShipped / (name + ".json"), file, fs::copy_options::overwrite_existing, ec);
        else
            fs::remove(file, ec);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        engine::log::setLevel("off");
        engine::registerEngineTypes(engine::Registry::global());
        game::registerGameTypes(engine::Registry::global());
        return true;
    }();
    (void)registered;
    std::vector<std::string> written;
    std::string_view scene = writeSections({reinterpret_cast<const char*>(data), size}, written);
    {
        engine::Engine engine;
        engine::ContentLibrary content(engine, contentRoot());
        engine::Scene built(engine, "Fuzz", -1);
        content.buildFromText(std::string(scene), "fuzz.json", built);
        // Each prefab on its own too, as check-content reads them.
        for (const std::string& name : written) content.prefab(name);
    }
    restore(written);
    return 0;
}
