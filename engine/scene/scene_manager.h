// Named scenes, the build list, and synchronous and asynchronous loads with held activation.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// Where scene contents come from: code builders here, scene files through the content loader.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// True when this source can build NAME.
    virtual bool has(const std::string& name) const = 0;
    /// Fills SCENE (not yet live); false when it failed (already logged).
    virtual bool build(const std::string& name, Scene& scene) = 0;
};

/// The progress of an asynchronous load; progress holds at 0.9 until activation is allowed.
struct AsyncLoad {
    std::string scene;
    float progress = 0.f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    /// Sets the build list (index 0 first).
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    /// Name at build INDEX, or empty.
    std::string nameAt(int32_t index) const;
    /// Build index of NAME, or -1.
    int32_t indexOf(const std::string& name) const;

    /// Registers a scene made in code (tests and the empty default use this).
    void addBuilder(const std::string& name, std::function<void(Scene&)> builder);
    /// Adds a source asked after the code builders (the content loader).
    void addSource(SceneSource& source) { sources_.push_back(&source); }
    /// True when some source or builder knows NAME.
    bool exists(const std::string& name) const;
    /// Fills SCENE with NAME's contents; false when nothing knows it (already logged).
    bool build(const std::string& name, Scene& scene);

private:
    std::vector<std::string> buildList_;
    std::map<std::string, std::function<void(Scene&)>> builders_;
    std::vector<SceneSource*> sources_;
};

}  // namespace engine
