// Sound — the menu music object (tagged "sound"): it survives scene changes, so one copy plays on through the
// menus. The menus make it from their template only when none exists.
#pragma once
#include <string_view>

#include "engine/scene/behaviour.h"

namespace game {

class Sound : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<Sound>& type);

private:
    void onStart() override;
};

namespace frontend {
/// When no active object carries the tag "sound", copies OWNER's field TEMPLATE into the scene, active.
void ensureMenuMusic(const engine::Behaviour& owner, const engine::Ref<engine::SceneObject>& templ);
}  // namespace frontend

}  // namespace game
