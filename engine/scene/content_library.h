// Scene and prefab files: JSON read through the type registry, in two passes (create objects and set
// fields, then resolve references), so a reference may point at an object later in the file.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json_text.h"
#include "engine/scene/field_json.h"
#include "engine/scene/scene_manager.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;
struct ScenePhysics;
class Behaviour;

/// One problem in a content file: where it is and what is wrong.
struct ContentError {
    std::string file;
    std::string objectPath;  // empty for file-level errors
    std::string field;       // component.field or key; may be empty
    int line = 0;            // from the JSON parser, when it gives one
    std::string message;
    /// "file:line: object: field: message", leaving out what is unknown.
    std::string text() const;
};

/// Reads and parses the JSON file PATH within LIMITS into OUT; false with one error (the line, when malformed)
/// added to ERRORS.
bool readJsonFile(const std::filesystem::path& path, Json& out, std::vector<ContentError>& errors,
                  const JsonLimits& limits = {});

/// The content folder: content/build.json, scenes/*.json, prefabs/*.json.
class ContentLibrary : public SceneSource {
public:
    ContentLibrary(Engine& engine, std::filesystem::path root);

    /// Reads build.json into the engine's build list; false (errors kept) when it is missing or malformed.
    bool loadBuildList();
    /// The same from TEXT, named FILE in messages.
    bool loadBuildListFromText(const std::string& text, const std::string& file);
    bool has(const std::string& name) const override;
    bool build(const std::string& name, Scene& scene) override;

    /// Fills SCENE from the JSON document DOC read from FILE; every error is added to ERRORS.
    bool buildFromJson(const Json& doc, const std::string& file, Scene& scene);
    /// Reads the scene or prefab file PATH into OUT within the limits of content files; false with errors kept.
    bool readDocument(const std::filesystem::path& path, Json& out);
    /// Parses TEXT (named FILE in messages) and fills SCENE.
    bool buildFromText(const std::string& text, const std::string& file, Scene& scene);
    /// The root of prefab NAME in the engine's template scene, loading it on first use; null with errors (logged).
    SceneObject* prefab(const std::string& name);
    /// Loads every scene and prefab file without keeping them; the errors found.
    std::vector<ContentError> checkAll();

    /// Answers whether asset NAME of KIND exists: empty when it does, else what is wrong.
    using AssetCheck = std::function<std::string(AssetKind kind, const std::string& name)>;
    /// Makes checkAll also check the material and texture names that scenes and prefabs give.
    void setAssetCheck(AssetCheck check) { assetCheck_ = std::move(check); }

    /// The errors of the last build, prefab load or check.
    const std::vector<ContentError>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }
    const std::filesystem::path& root() const { return root_; }

private:
    struct Pending;
    struct Build;
    bool readFile(const std::filesystem::path& path, Json& out, const JsonLimits& limits);
    bool parse(const std::string& text, const std::string& file, Json& out, const JsonLimits& limits);
    bool readBuildList(const Json& doc, const std::string& file);
    SceneObject* loadPrefab(const std::string& name, std::string& err);
    SceneObject* createObject(Build& b, const Json& def, SceneObject* parent, const std::string& parentPath);
    bool createFromPrefab(Build& b, const Json& def, SceneObject* parent, const std::string& parentPath,
                          SceneObject*& out);
    void readComponents(Build& b, const Json& list, SceneObject& object, const std::string& path);
    void readFields(Build& b, Behaviour& component, const Json& fields, const std::string& path,
                    const std::string& file);
    void applyOverrides(Build& b, const Json& overrides, SceneObject& instance, const std::string& file,
                        SceneObject* context);
    void resolve(Build& b);
    void readPhysics(const Json& def, const std::string& file, ScenePhysics& out);
    void checkAssets(const std::string& file, const SceneObject& object);
    static void reportFieldErrors(ContentLibrary& lib, const std::string& file, const std::string& path,
                                  const ReadContext& ctx);
    void error(const std::string& file, const std::string& object, const std::string& field, const std::string& msg,
               int line = 0);

    Engine& engine_;
    std::filesystem::path root_;
    std::map<std::string, SceneObject*> prefabs_;
    std::set<std::string> failedPrefabs_;
    std::vector<std::string> loading_;     // prefabs being loaded for a reference, outermost first
    std::vector<std::string> instancing_;  // prefab instances being built inside one another
    int objectDepth_ = 0;
    std::vector<ContentError> errors_;
    AssetCheck assetCheck_;
};

/// Resolves a reference text ("@Path", "@Path#Type", "#Type") in SCENE; null with ERROR set when it leads nowhere.
Object* resolveReference(Engine& engine, Scene& scene, const std::string& text, std::string& error);

}  // namespace engine
