/*
 * Maps scene names to build indices and fills scenes by name. Code builders are asked first, then
 * the sources in the order they were added.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

std::string SceneManager::nameAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(buildList_.size())) return {};
    return buildList_[static_cast<size_t>(index)];
}

int32_t SceneManager::indexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int32_t>(it - buildList_.begin());
}

// A second builder under the same name replaces the first.
void SceneManager::addBuilder(const std::string& name, std::function<void(Scene&)> builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::exists(const std::string& name) const {
    if (builders_.count(name)) return true;
    for (SceneSource* s : sources_)
        if (s->has(name)) return true;
    return false;
}

bool SceneManager::build(const std::string& name, Scene& scene) {
    if (auto it = builders_.find(name); it != builders_.end()) {
        it->second(scene);
        return true;
    }
    // The first source that has the name decides the result; if its build fails, later sources are
    // not tried.
    for (SceneSource* s : sources_)
        if (s->has(name)) return s->build(name, scene);
    log::error("scene {} is unknown", name);
    return false;
}

}  // namespace engine
