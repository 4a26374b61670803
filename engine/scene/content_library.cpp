/*
 * Turns JSON files into scene objects and gathers what is wrong with them in errors_. A scene
 * passes from buildFromJson through createObject, readComponents and readFields; fields that hold
 * references are put aside in Build::refs and filled in by resolve once all objects exist. An
 * object with a "prefab" key goes through createFromPrefab, which reads the prefab's file afresh
 * for each instance, while loadPrefab builds one lasting template per name in the engine's
 * template scene. The stacks instancing_ and loading_ stop prefabs that contain themselves.
 * checkAll runs the same steps over every file in scratch scenes.
 */
#include "engine/scene/content_library.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace fs = std::filesystem;

std::string ContentError::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    if (!objectPath.empty()) out += ": " + objectPath;
    if (!field.empty()) out += ": " + field;
    return out + ": " + message;
}

// A field whose value holds a reference, kept until resolve can look it up. The component pointer
// is a plain one, so the object must stay alive until then.
struct ContentLibrary::Pending {
    Behaviour* component;
    const FieldInfo* field;
    // A copy, because the prefab document it came from is a local of createFromPrefab and is gone
    // when resolve runs.
    Json value;
    std::string objectPath;
    std::string fieldName;
    SceneObject* relativeRoot;  // a prefab instance's root: its references start there
    std::string file;
};

// The state of one build of a scene or template. createFromPrefab changes relativeRoot and
// relativeFile while it reads a prefab's file and puts them back afterwards, so at any moment they
// describe the file whose text is being read; an empty relativeFile means FILE itself.
struct ContentLibrary::Build {
    std::string file;
    Scene& scene;
    std::vector<Pending> refs;
    SceneObject* relativeRoot = nullptr;
    std::string relativeFile;     // the prefab file being read, for messages
    bool nextIsFileRoot = false;  // the instance about to be read is the root of the prefab file being read
};

namespace {

// Scenes and prefabs are a few objects deep; far deeper is a broken or hostile file, and every level costs stack.
constexpr JsonLimits kContentLimits{8u << 20, 64};
constexpr JsonLimits kBuildListLimits{1u << 20, 4};
constexpr int kMaxObjectDepth = 100;  // across prefab instances inside one another
// Compared with the lengths of instancing_ and loading_ added together, so a chain cannot grow by
// switching between instances and references.
constexpr size_t kMaxPrefabChain = 16;

// Joins a chain for messages: {"Car", "Wheel"} with "Car" last gives "Car -> Wheel -> Car".
std::string chainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (const std::string& name : chain) out += name + " -> ";
    return out + last;
}

// One list serves plain objects and prefab instances. "overrides" has a meaning only for
// instances, so createObject refuses it separately.
const char* kObjectKeys[] = {"name",  "tag",        "layer",    "active", "position", "rotation",
                             "scale", "components", "children", "prefab", "overrides"};

bool knownKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

// Asks isA rather than comparing names, and takes the first match in component order when several
// fit.
Behaviour* findBehaviour(const SceneObject& o, std::string_view typeName) {
    for (auto& b : o.behaviours())
        if (b->type() && b->type()->isA(typeName)) return b.get();
    return nullptr;
}

// Searches depth first, an object's own behaviours before its children, so the first match in tree
// order wins. A type without an isInstance function matches nothing.
Behaviour* findInTree(const SceneObject& o, const TypeInfo& type) {
    for (auto& b : o.behaviours())
        if (type.isInstance && type.isInstance(b.get())) return b.get();
    for (SceneObject* c : o.children())
        if (Behaviour* b = findInTree(*c, type)) return b;
    return nullptr;
}

}  // namespace

// Field errors read "Type.field[2].x: message": the part before the colon is the field.
void ContentLibrary::reportFieldErrors(ContentLibrary& lib, const std::string& file, const std::string& path,
                                       const ReadContext& ctx) {
    for (const std::string& e : ctx.errors) {
        // Splits at the first colon only: "Mover.path[2].x: bad: text" gives the field
        // "Mover.path[2].x" and the message "bad: text". Without a colon the whole text is the
        // message and ctx.where names the field.
        size_t colon = e.find(": ");
        if (colon == std::string::npos)
            lib.error(file, path, ctx.where, e);
        else
            lib.error(file, path, e.substr(0, colon), e.substr(colon + 2));
    }
}

// Understands three forms: "#Type" is the first such component in the scene, "@Hut/Door" an object
// by path and "@Hut/Door#Hinge" a component on it. A failure sets ERROR and returns null; the
// comma in the return statements does both in one step.
Object* resolveReference(Engine& engine, Scene& scene, const std::string& text, std::string& error) {
    if (text.rfind('#', 0) == 0) {
        const TypeInfo* type = engine.registry().find(text.substr(1));
        if (!type) return error = "unknown type in reference " + text, nullptr;
        for (SceneObject* r : scene.roots())
            if (Behaviour* b = findInTree(*r, *type)) return b;
        // Only the active scene may fall back on objects beyond its own. A template or scratch
        // scene that is not active has to find its targets within itself.
        if (&scene == &engine.activeScene())
            if (Behaviour* b = engine.findBehaviourOfType(*type, true)) return b;
        return error = "no " + type->name + " in the scene for " + text, nullptr;
    }
    if (text.rfind('@', 0) != 0) return error = "a reference starts with @ or #: " + text, nullptr;
    std::string path = text.substr(1), typeName;
    if (auto hash = path.find('#'); hash != std::string::npos) {
        typeName = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    SceneObject* o = scene.find(path);
    // The same limit holds for paths: the persistent scene is searched only on behalf of the
    // active one, and only after that scene's own objects.
    if (!o && &scene == &engine.activeScene()) o = engine.persistentScene().find(path);
    if (!o) return error = "reference " + text + " leads nowhere", nullptr;
    if (typeName.empty()) return o;
    if (Behaviour* b = findBehaviour(*o, typeName)) return b;
    return error = "reference " + text + ": " + path + " has no " + typeName, nullptr;
}

ContentLibrary::ContentLibrary(Engine& engine, fs::path root) : engine_(engine), root_(std::move(root)) {}

void ContentLibrary::error(const std::string& file, const std::string& object, const std::string& field,
                           const std::string& msg, int line) {
    errors_.push_back({file, object, field, line, msg});
}

// Tests the kind and size of the file before opening it, so an oversized file is refused without
// being read. A failure adds one entry to ERRORS and returns false, with a line number only when
// the JSON itself is malformed.
bool readJsonFile(const fs::path& path, Json& out, std::vector<ContentError>& errors, const JsonLimits& limits) {
    auto fail = [&](std::string msg, int line = 0) {
        errors.push_back({path.string(), "", "", line, std::move(msg)});
        return false;
    };
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (fs::is_directory(status)) return fail("is a directory, not a file");
    if (!fs::is_regular_file(status)) return fail("cannot be read");
    // When the size cannot be had, file_size returns the largest possible value, so that file is
    // refused here as well.
    if (fs::file_size(path, ec) > limits.maxBytes)
        return fail("larger than " + std::to_string(limits.maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file is reported
    // as unreadable and not as malformed JSON.
    if (!in || !(ss << in.rdbuf())) return fail("cannot be read");
    JsonError e;
    if (parseJson(ss.str(), out, e, limits)) return true;
    return fail("malformed JSON: " + e.message, e.line);
}

bool ContentLibrary::readFile(const fs::path& path, Json& out, const JsonLimits& limits) {
    return readJsonFile(path, out, errors_, limits);
}

bool ContentLibrary::readDocument(const fs::path& path, Json& out) {
    return readFile(path, out, kContentLimits);
}

bool ContentLibrary::parse(const std::string& text, const std::string& file, Json& out, const JsonLimits& limits) {
    JsonError e;
    if (parseJson(text, out, e, limits)) return true;
    error(file, "", "", "malformed JSON: " + e.message, e.line);
    return false;
}

bool ContentLibrary::loadBuildList() {
    Json doc;
    fs::path file = root_ / "build.json";
    return readFile(file, doc, kBuildListLimits) && readBuildList(doc, file.string());
}

bool ContentLibrary::loadBuildListFromText(const std::string& text, const std::string& file) {
    Json doc;
    return parse(text, file, doc, kBuildListLimits) && readBuildList(doc, file);
}

bool ContentLibrary::readBuildList(const Json& doc, const std::string& file) {
    // Takes either an object with a "scenes" list or the bare list itself.
    const Json* scenes = doc.is_object() && doc.contains("scenes") ? &doc["scenes"] : &doc;
    if (!scenes->is_array()) {
        error(file, "", "scenes", "expected a list of scene names");
        return false;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& n = (*scenes)[i];
        if (!n.is_string() || n.get<std::string>().empty()) {
            error(file, "", "scenes[" + std::to_string(i) + "]", "expected a scene name");
            // One bad entry rejects the whole list, and the engine keeps the build list it had.
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    engine_.scenes().setBuildList(std::move(names));
    return true;
}

// A name that is empty or contains a slash or two dots in a row counts as absent, whatever is on
// the disk.
bool ContentLibrary::has(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           fs::is_regular_file(root_ / "scenes" / (name + ".json"), ec);
}

bool ContentLibrary::build(const std::string& name, Scene& scene) {
    // errors_ keeps growing over many builds. The mark picks out those added by this one,
    // including errors of prefabs loaded on its behalf, so that old ones are not logged again.
    size_t before = errors_.size();
    fs::path file = root_ / "scenes" / (name + ".json");
    Json doc;
    bool ok = readFile(file, doc, kContentLimits) && buildFromJson(doc, file.string(), scene);
    for (size_t i = before; i < errors_.size(); ++i) log::error("{}", errors_[i].text());
    return ok;
}

bool ContentLibrary::buildFromText(const std::string& text, const std::string& file, Scene& scene) {
    Json doc;
    return parse(text, file, doc, kContentLimits) && buildFromJson(doc, file, scene);
}

// Carries on after most errors so that one pass reports as many as possible. False therefore does
// not mean an empty scene: objects made before or after an error stay in SCENE, and the caller
// decides what to do with them.
bool ContentLibrary::buildFromJson(const Json& doc, const std::string& file, Scene& scene) {
    size_t before = errors_.size();
    if (!doc.is_object()) {
        error(file, "", "", "a scene file is an object with \"name\" and \"objects\"");
        return false;
    }
    for (auto& [key, v] : doc.items())
        if (key != "name" && key != "objects" && key != "physics") error(file, "", key, "unknown key of a scene");
    if (doc.contains("physics")) readPhysics(doc["physics"], file, scene.physics());
    Build b{file, scene, {}, nullptr, {}};
    if (doc.contains("objects")) {
        const Json& objects = doc["objects"];
        if (!objects.is_array()) {
            error(file, "", "objects", "expected a list of objects");
        } else {
            for (const Json& def : objects) createObject(b, def, nullptr, "");
        }
    }
    // Has to come after the last object is made, since a reference may name an object further down
    // the file.
    resolve(b);
    return errors_.size() == before;
}

// "physics": {"gravity": [x, y, z], "ignoreCollision": [[a, b], …]}: every pair listed does not collide.
void ContentLibrary::readPhysics(const Json& def, const std::string& file, ScenePhysics& out) {
    if (!def.is_object()) {
        error(file, "", "physics", "expected an object with \"gravity\" and \"ignoreCollision\"");
        return;
    }
    for (auto& [key, v] : def.items())
        if (key != "gravity" && key != "ignoreCollision") error(file, "", "physics." + key, "unknown physics setting");
    if (def.contains("gravity")) {
        // Read into a local first, so that a value with errors leaves the scene's gravity as it
        // was.
        ReadContext ctx;
        ctx.where = "physics.gravity";
        Vec3 g;
        if (fieldFromJson(fieldOps<Vec3>(), &g, def["gravity"], ctx))
            out.gravity = g;
        else
            reportFieldErrors(*this, file, "", ctx);
    }
    if (!def.contains("ignoreCollision")) return;
    const Json& pairs = def["ignoreCollision"];
    if (!pairs.is_array()) {
        error(file, "", "physics.ignoreCollision", "expected a list of layer pairs [a, b]");
        return;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Json& p = pairs[i];
        // Compares as 64 bits before the value is narrowed to 32. Narrowed first, 4294967297 would
        // become 1 and pass for a layer.
        auto isLayer = [](const Json& j) {
            return j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= 31;
        };
        if (!p.is_array() || p.size() != 2 || !isLayer(p[0]) || !isLayer(p[1])) {
            error(file, "", "physics.ignoreCollision[" + std::to_string(i) + "]",
                  "expected a pair of layers [a, b], each 0..31");
            // Only the bad pair is dropped; the others still take effect.
            continue;
        }
        out.setLayerCollision(p[0].get<int32_t>(), p[1].get<int32_t>(), false);
    }
}

// Makes one object and, through itself, all below it. Returns null when DEF is not an object, the
// nesting is too deep or a prefab instance fails; other faults are recorded and the object is
// still made, so that faults in its components and children come to light in the same pass.
SceneObject* ContentLibrary::createObject(Build& b, const Json& def, SceneObject* parent,
                                          const std::string& parentPath) {
    // A reference is enough here, although b.relativeFile changes while children are read: each
    // nested prefab restores it before returning.
    const std::string& file = b.relativeFile.empty() ? b.file : b.relativeFile;
    if (!def.is_object()) {
        error(file, parentPath, "", "an object definition must be a JSON object");
        return nullptr;
    }
    // objectDepth_ belongs to the library, not to one file, so it counts on through nested
    // prefabs, where the JSON nesting limit starts anew with each file. A call made with 100
    // others still open is refused.
    if (objectDepth_ >= kMaxObjectDepth) {
        error(file, parentPath, "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    // Counts down in its destructor, so that every way out of the function restores the depth.
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(++d) {}
        ~Deeper() { --depth; }
    } deeper(objectDepth_);
    if (def.contains("prefab")) {
        SceneObject* out = nullptr;
        createFromPrefab(b, def, parent, parentPath, out);
        return out;
    }
    // Stands in for a missing name, so that the object can still be made and the paths in later
    // messages stay readable.
    std::string name = "?";
    if (!def.contains("name") || !def["name"].is_string()) {
        error(file, parentPath.empty() ? "(object)" : parentPath + "/(object)", "name", "every object needs a name");
    } else {
        name = def["name"].get<std::string>();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto& [key, v] : def.items())
        if (!knownKey(key) || key == "overrides") error(file, path, key, "unknown key of an object");

    SceneObject& o = b.scene.createObject(name, parent);
    ReadContext ctx;
    // Answers true only when the key is present and its value was read without fault, so the
    // setters below never get a default or half-read value. The errors are cleared for each key
    // because all share one context, and old ones would be reported again.
    auto readInto = [&](const char* key, auto& value) {
        if (!def.contains(key)) return false;
        ctx.errors.clear();
        ctx.where = key;
        bool ok = fieldFromJson(fieldOps<std::remove_reference_t<decltype(value)>>(), &value, def[key], ctx);
        for (auto& e : ctx.errors) error(file, path, "", e);
        return ok;
    };
    std::string tag;
    if (readInto("tag", tag)) o.setTag(tag);
    int32_t layer = 0;
    if (readInto("layer", layer)) {
        if (layer < 0 || layer > 31)
            error(file, path, "layer", "a layer is 0..31");
        else
            o.setLayer(layer);
    }
    Vec3 v;
    if (readInto("position", v)) o.transform().setLocalPosition(v);
    Quat q;
    if (readInto("rotation", q)) o.transform().setLocalRotation(q);
    if (readInto("scale", v)) o.transform().setLocalScale(v);
    bool active = true;
    // Done before the components are read, so they are added to an object that is already
    // inactive.
    if (readInto("active", active) && !active) o.setActive(false);
    if (def.contains("components")) readComponents(b, def["components"], o, path);
    if (def.contains("children")) {
        if (!def["children"].is_array())
            error(file, path, "children", "expected a list of objects");
        else
            for (const Json& c : def["children"]) createObject(b, c, &o, path);
    }
    return &o;
}

// Builds one instance in three steps. The root comes from the prefab's keys with the instance's
// own laid over them; then the prefab's components and children are added, with references
// starting at the new root; last come the overrides and extra children of the instance, read in
// the terms of the file that wrote it. Returns false and leaves OUT null when no root could be
// made.
bool ContentLibrary::createFromPrefab(Build& b, const Json& def, SceneObject* parent, const std::string& parentPath,
                                      SceneObject*& out) {
    // The file this instance is written in: its overrides are read there, with that file's paths.
    const std::string file = b.relativeFile.empty() ? b.file : b.relativeFile;
    // Taken and cleared at once, so that instances further down do not mistake themselves for the
    // file's root.
    const bool isFileRoot = std::exchange(b.nextIsFileRoot, false);
    const Json& prefabName = def["prefab"];
    std::string where = parentPath.empty() ? "(prefab instance)" : parentPath + "/(prefab instance)";
    if (!prefabName.is_string() || prefabName.get<std::string>().empty() ||
        prefabName.get<std::string>().find('/') != std::string::npos ||
        prefabName.get<std::string>().find("..") != std::string::npos) {
        error(file, where, "prefab", "expected a prefab name");
        return false;
    }
    std::string name = prefabName.get<std::string>();
    // Looks only in instancing_, not in loading_. loadPrefab has already put the same name on
    // loading_ when it calls here, and that must not count as a prefab inside itself.
    if (std::find(instancing_.begin(), instancing_.end(), name) != instancing_.end()) {
        error(file, where, "prefab", "prefab " + name + " contains itself (" + chainText(instancing_, name) + ")");
        return false;
    }
    if (instancing_.size() + loading_.size() >= kMaxPrefabChain) {
        error(
            file, where, "prefab",
            "prefabs nest deeper than " + std::to_string(kMaxPrefabChain) + " (" + chainText(instancing_, name) + ")");
        return false;
    }
    fs::path prefabFile = root_ / "prefabs" / (name + ".json");
    std::error_code ec;
    if (!fs::exists(prefabFile, ec)) {
        error(file, where, "prefab", "no prefab " + name + " (" + prefabFile.string() + ")");
        return false;
    }
    Json body;
    if (!readFile(prefabFile, body, kContentLimits)) return false;
    if (!body.is_object()) {
        error(prefabFile.string(), "", "", "a prefab file is one object definition");
        return false;
    }
    // The instance's own keys win over the prefab's; overrides go into its components afterwards.
    Json merged = body;
    // A prefab {"name": "Lamp", "layer": 3} placed with "name": "Porch" merges to the name "Porch"
    // and layer 3. The instance's "prefab" key is skipped so that merged keeps one only if the
    // prefab's file has its own, which marks a variant.
    for (auto& [key, v] : def.items()) {
        if (key == "prefab" || key == "overrides" || key == "children" || key == "components") continue;
        if (!knownKey(key)) {
            error(file, where, key, "unknown key of a prefab instance");
            continue;
        }
        merged[key] = v;
    }
    // Left to the steps after the root exists: createObject would read them before relativeRoot
    // points at the new root, and their references would start at the wrong object.
    merged.erase("children");
    merged.erase("components");

    instancing_.push_back(name);
    SceneObject* outerRoot = b.relativeRoot;
    std::string outerFile = b.relativeFile;
    // From here until it is restored, messages name the prefab's file, because that is where the
    // text being read stands.
    b.relativeFile = prefabFile.string();
    b.nextIsFileRoot = merged.contains("prefab");  // this prefab is a variant of another
    out = createObject(b, merged, parent, parentPath);
    // Cleared again because createObject can give up, for instance at the depth limit, before
    // createFromPrefab has taken the flag.
    b.nextIsFileRoot = false;
    if (out) {
        // References in the prefab's components and children are recorded with this root, so two
        // instances of one prefab each refer to their own parts.
        b.relativeRoot = out;
        std::string path = out->path();
        if (body.contains("components")) readComponents(b, body["components"], *out, path);
        if (body.contains("children") && body["children"].is_array())
            for (const Json& c : body["children"]) createObject(b, c, out, path);
    }
    // Restored before the overrides and the instance's own children are read, since those are
    // written in the outer file and use its paths.
    b.relativeRoot = outerRoot;
    b.relativeFile = outerFile;
    instancing_.pop_back();
    // When the instance is itself the root of a prefab file, as in a variant, that file's paths
    // start at OUT. Otherwise they start at the root that was current outside, which is null for a
    // plain scene.
    if (out && def.contains("overrides")) applyOverrides(b, def["overrides"], *out, file, isFileRoot ? out : outerRoot);
    if (out && def.contains("children")) {
        if (!def["children"].is_array())
            error(file, out->path(), "children", "expected a list of objects");
        else
            for (const Json& c : def["children"]) createObject(b, c, out, out->path());
    }
    return out != nullptr;
}

// "Type": {fields} sets the instance root's component; "Child/Path#Type": {fields} one of an object inside it.
// References in overrides are paths of the file the instance is written in (CONTEXT is that file's root).
void ContentLibrary::applyOverrides(Build& b, const Json& overrides, SceneObject& instance, const std::string& file,
                                    SceneObject* context) {
    const std::string path = instance.path();
    if (!overrides.is_object()) {
        error(file, path, "overrides", "expected an object of component types");
        return;
    }
    for (auto& [key, fields] : overrides.items()) {
        // The key "Door#Hinge" gives the child path "Door" and the type "Hinge"; the key "Hinge"
        // alone gives an empty path and so means the instance's root.
        const size_t hash = key.find('#');
        const std::string childPath = hash == std::string::npos ? std::string() : key.substr(0, hash);
        const std::string typeName = hash == std::string::npos ? key : key.substr(hash + 1);
        SceneObject* target = childPath.empty() ? &instance : instance.find(childPath);
        if (!target) {
            error(file, path, "overrides." + key, "the prefab has no object " + childPath);
            // A bad override is reported and passed over; the remaining ones are still applied.
            continue;
        }
        Behaviour* component = findBehaviour(*target, typeName);
        if (!component) {
            error(file, path, "overrides." + key,
                  childPath.empty() ? "the prefab has no " + typeName : childPath + " has no " + typeName);
            continue;
        }
        if (!fields.is_object()) {
            error(file, path, "overrides." + key, "expected an object of fields");
            continue;
        }
        // Swapped only for this call: readFields copies relativeRoot into every reference it puts
        // aside, and that copy decides where the path starts when resolve runs.
        SceneObject* outerRoot = std::exchange(b.relativeRoot, context);
        readFields(b, *component, fields, target->path(), file);
        b.relativeRoot = outerRoot;
    }
}

void ContentLibrary::readComponents(Build& b, const Json& list, SceneObject& object, const std::string& path) {
    const std::string& file = b.relativeFile.empty() ? b.file : b.relativeFile;
    if (!list.is_array()) {
        error(file, path, "components", "expected a list of components");
        return;
    }
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            error(file, path, "components", "each component is an object with a \"type\"");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = engine_.registry().find(typeName);
        // The registry also holds types that are not components, so being known by name is not
        // enough.
        if (!type || !type->isBehaviour) {
            error(file, path, typeName, "unknown component type " + typeName);
            continue;
        }
        // Works on a copy without "type", which readFields would otherwise report as an unknown
        // field.
        Json fields = entry;
        fields.erase("type");
        if (Behaviour* component = object.addComponent(*type)) readFields(b, *component, fields, path, file);
    }
}

// Sets the plain fields of one component at once and puts those with references aside. Each key
// stands alone: an unknown or faulty one is reported and the rest are still read.
void ContentLibrary::readFields(Build& b, Behaviour& component, const Json& fields, const std::string& path,
                                const std::string& file) {
    const TypeInfo* type = component.type();
    for (auto& [key, value] : fields.items()) {
        std::string fieldName = type->name + "." + key;
        // Not looked up in the registry but passed to setEnabled, so that the behaviour's active
        // state and hooks follow the change.
        if (key == "enabled") {
            if (value.is_boolean())
                component.setEnabled(value.get<bool>());
            else
                error(file, path, fieldName, "expected true or false");
            continue;
        }
        const FieldInfo* f = type->field(key);
        if (!f) {
            error(file, path, fieldName, "unknown field of " + type->name);
            continue;
        }
        bool deferred = false;
        ReadContext ctx;
        ctx.where = fieldName;
        // Resolves nothing: being called at all shows that the value holds a reference somewhere,
        // even deep inside a list or record.
        ctx.resolve = [&](const std::string&, std::string&) -> Object* {
            deferred = true;
            return nullptr;
        };
        void* target = f->access(type->self(&component));
        bool ok = fieldFromJson(*f->ops, target, value, ctx);
        // Tested before ok, because the null given for the reference may itself count as a
        // failure. Any real fault in the same value is found when resolve reads it again, so it is
        // reported once and not twice.
        if (deferred) {
            b.refs.push_back({&component, f, value, path, fieldName, b.relativeRoot, file});
        } else if (!ok) {
            reportFieldErrors(*this, file, path, ctx);
        }
    }
}

// Reads each field put aside a second time, now with a resolver that can answer. Prefabs loaded on
// the way collect their references in a Build of their own, so b.refs does not change during the
// walk.
void ContentLibrary::resolve(Build& b) {
    for (Pending& p : b.refs) {
        ReadContext ctx;
        ctx.where = p.fieldName;
        SceneObject* relative = p.relativeRoot;
        ctx.resolve = [&](const std::string& text, std::string& err) -> Object* {
            // "prefab:Lamp" names a template, not an object of this scene; the prefix is 7
            // characters long, which leaves "Lamp".
            if (text.rfind("prefab:", 0) == 0) return loadPrefab(text.substr(7), err);
            if (relative && text.rfind('@', 0) == 0) {
                // Inside a prefab, paths start at the instance's root ("@" is the root itself).
                std::string rest = text.substr(1), typeName;
                if (auto hash = rest.find('#'); hash != std::string::npos) {
                    typeName = rest.substr(hash + 1);
                    rest = rest.substr(0, hash);
                }
                SceneObject* o = rest.empty() ? relative : relative->find(rest);
                if (!o) return err = "reference " + text + " leads nowhere inside the prefab", nullptr;
                if (typeName.empty()) return o;
                if (Behaviour* c = findBehaviour(*o, typeName)) return c;
                return err = "reference " + text + ": no " + typeName + " there", nullptr;
            }
            // Reached by "@" paths written outside a prefab and by "#Type", which searches the
            // whole scene even when it is written inside a prefab.
            return resolveReference(engine_, b.scene, text, err);
        };
        const TypeInfo* type = p.component->type();
        if (!fieldFromJson(*p.field->ops, p.field->access(type->self(p.component)), p.value, ctx))
            reportFieldErrors(*this, p.file, p.objectPath, ctx);
    }
    b.refs.clear();
}

SceneObject* ContentLibrary::prefab(const std::string& name) {
    size_t before = errors_.size();
    std::string err;
    SceneObject* out = loadPrefab(name, err);
    // loadPrefab records faults inside a prefab itself, but only returns a text for others, such
    // as a missing file. The count tells the two apart, so that nothing is listed twice.
    if (!out && errors_.size() == before) error(root_.string(), "", "", err);
    for (size_t i = before; i < errors_.size(); ++i) log::error("{}", errors_[i].text());
    return out;
}

// A prefab's references are resolved while it loads, so a template that refers to itself, directly or through
// others, would load for ever: LOADING_ holds the chain, and meeting a name on it again is an error.
SceneObject* ContentLibrary::loadPrefab(const std::string& name, std::string& err) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    // A prefab that failed is not tried again until checkAll clears the set, so its own errors are
    // not listed once more for each reference to it.
    if (failedPrefabs_.count(name)) return err = "prefab " + name + " has errors", nullptr;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return err = "expected a prefab name after prefab:", nullptr;
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
        return err = "prefab " + name + " contains itself (" + chainText(loading_, name) + ")", nullptr;
    if (loading_.size() + instancing_.size() >= kMaxPrefabChain)
        return err = "prefabs nest deeper than " + std::to_string(kMaxPrefabChain) + " (" + chainText(loading_, name) +
                     ")",
               nullptr;
    fs::path file = root_ / "prefabs" / (name + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) return err = "no prefab " + name + " (" + file.string() + ")", nullptr;

    Build b{file.string(), engine_.templateScene(), {}, nullptr, {}};
    size_t before = errors_.size();
    SceneObject* out = nullptr;
    loading_.push_back(name);
    // The template is made as an instance of itself with no keys of its own, so templates and
    // placed instances are read by the same code.
    createFromPrefab(b, Json::object({{"prefab", name}}), nullptr, "", out);
    // Runs while the name is still on loading_: a "prefab:" reference met here comes back to
    // loadPrefab, and the chain must show it which prefabs are unfinished.
    resolve(b);
    loading_.pop_back();
    // Counts errors of prefabs loaded on the way too, so a prefab that refers to a broken one
    // fails with it, and its half-made template is destroyed.
    if (errors_.size() != before) {
        if (out) engine_.destroy(*out);
        failedPrefabs_.insert(name);  // its errors are reported once, against its own file
        return err = "prefab " + name + " has errors", nullptr;
    }
    // OUT cannot be null here: every way in which createFromPrefab fails to make a root also
    // records an error, which the test above has caught.
    prefabs_[name] = out;
    return out;
}

namespace {

using AssetNames = std::vector<std::pair<std::string, std::string>>;

// A list field of asset names, in either of the storages a list field may use.
template <typename List>
bool listNamesOf(const FieldInfo& f, void* member, AssetNames& out) {
    // fieldOps gives one object per type, so comparing addresses tells whether the field really is
    // a List. The cast below relies on that test.
    if (f.ops != &fieldOps<List>()) return false;
    const auto& list = *static_cast<const List*>(member);
    // Names each entry by its place, such as "icons[2]". Empty entries are kept, unlike an unset
    // single field, so that checkAssets can report the gap.
    for (size_t i = 0; i < list.size(); ++i) out.emplace_back(f.name + "[" + std::to_string(i) + "]", list[i].name);
    return true;
}

// The asset names a field holds when it is one of the kinds the asset check knows (an empty list otherwise).
template <AssetKind K>
bool namesOf(const FieldInfo& f, void* member, AssetNames& out) {
    if (f.ops == &fieldOps<AssetName<K>>()) {
        const auto& a = *static_cast<const AssetName<K>*>(member);
        if (!a.empty()) out.emplace_back(f.name, a.name);  // an unset field names nothing
        return true;
    }
    return listNamesOf<std::vector<AssetName<K>>>(f, member, out) ||
           listNamesOf<pool::Vector<AssetName<K>>>(f, member, out);
}

}  // namespace

// Walks the object and everything below it, and asks assetCheck_ about each material, texture and
// sprite name; fields of other kinds are passed over. An empty answer means no problem.
// assetCheck_ must be set, which checkAll tests before calling.
void ContentLibrary::checkAssets(const std::string& file, const SceneObject& object) {
    AssetNames names;
    for (const auto& b : object.behaviours()) {
        const TypeInfo* type = b->type();
        if (!type || !type->self) continue;
        void* self = type->self(b.get());
        for (const FieldInfo& f : type->fields) {
            names.clear();
            AssetKind kind = AssetKind::Material;
            if (namesOf<AssetKind::Material>(f, f.access(self), names)) {
            } else if (namesOf<AssetKind::Texture>(f, f.access(self), names)) {
                kind = AssetKind::Texture;
            } else if (namesOf<AssetKind::Sprite>(f, f.access(self), names)) {
                kind = AssetKind::Sprite;
            } else {
                continue;
            }
            for (auto& [field, name] : names) {
                // An empty name can only come from a list entry here, since namesOf leaves out an
                // unset single field.
                std::string problem = name.empty() ? std::string("no name given") : assetCheck_(kind, name);
                if (!problem.empty()) error(file, object.path(), type->name + "." + field, problem);
            }
        }
    }
    for (const SceneObject* c : object.children()) checkAssets(file, *c);
}

// Starts from an empty error list, reads the build list and then every scene and prefab file, and
// goes on after failures so that the result covers them all. The errors are returned, not logged,
// and stay in errors_ as well.
std::vector<ContentError> ContentLibrary::checkAll() {
    errors_.clear();
    failedPrefabs_.clear();
    loadBuildList();
    std::error_code ec;
    // Scenes come first, so prefabs that failed while a scene referred to them are already in
    // failedPrefabs_ and are passed over below.
    for (const char* folder : {"scenes", "prefabs"}) {
        fs::path dir = root_ / folder;
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // A directory is listed in no set order; sorting gives the same report on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            // Made anew for each file, so that a reference cannot be met by an object from another
            // file.
            Scene scratch(engine_, f.stem().string(), -1);
            if (std::string(folder) == "scenes") {
                Json doc;
                if (readFile(f, doc, kContentLimits)) buildFromJson(doc, f.string(), scratch);
            } else if (!failedPrefabs_.count(f.stem().string())) {  // else its errors are listed already
                Build b{f.string(), scratch, {}, nullptr, {}};
                SceneObject* out = nullptr;
                // Put on the chain as loadPrefab would do, so that a prefab with a reference to
                // itself is reported as containing itself.
                loading_.push_back(f.stem().string());
                createFromPrefab(b, Json::object({{"prefab", f.stem().string()}}), nullptr, "", out);
                resolve(b);
                loading_.pop_back();
            }
            if (assetCheck_)
                for (const SceneObject* root : scratch.roots()) checkAssets(f.string(), *root);
        }
    }
    // Checks the engine's current list; if build.json was rejected above, that is the list set
    // earlier.
    for (const std::string& name : engine_.scenes().buildList())
        if (!has(name)) error((root_ / "build.json").string(), "", "scenes", "scene " + name + " has no file");
    return errors_;
}

}  // namespace engine
