/*
 * Shows one control layout and hides the button that selects it. SwappingControls applies and
 * stores a choice at once, while onEnable applies the stored one after a short wait; both go
 * through showLayout.
 */
#include "game/player/ControlSwapping.h"

#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void ControlSwapping::describe(engine::TypeBuilder<ControlSwapping>& type) {
    type.field("values", &ControlSwapping::values)
        .field("click", &ControlSwapping::click)
        .field("controls", &ControlSwapping::controls)
        .field("value", &ControlSwapping::value)
        .method("SwappingControls", &ControlSwapping::SwappingControls);
}

void ControlSwapping::onEnable() {
    engine::ProgressStore& store = engine::progress();
    if (store.hasKey("control")) {
        value = store.get("control");
        engine::log::debug("{}: stored control layout {}", checked::who(*this), value);
        startRoutine(applyStoredLayout());
        return;
    }
    // First run: only the buttons change; the layouts stay as the scene has them.
    store.set("control", values);
    for (size_t i = 0; i < click.size(); ++i) showButton(static_cast<int32_t>(i), true);
    // Here values is used directly as an index, without the mapping showLayout does, so it has to
    // be a valid position in click.
    showButton(values, false);
}

engine::Routine ControlSwapping::applyStoredLayout() {
    co_await engine::wait(0.4f);
    // Reads value after the wait, so a layout picked in the meantime is shown rather than the
    // stored one.
    showLayout(value);
}

void ControlSwapping::SwappingControls(int32_t num) {
    engine::log::debug("{}: control layout {} chosen", checked::who(*this), num);
    showLayout(num);
    value = num;
    engine::progress().set("control", num);  // any number but 1 shows the first layout, and is kept as given
}

void ControlSwapping::showLayout(int32_t layout) {
    for (const auto& group : controls)
        if (engine::SceneObject* g = group.get()) g->setActive(false);
    // Every button comes back before one is hidden, so the previous choice can be picked again.
    // Layout 1 hides button 1 and activates controls[1].
    for (size_t i = 0; i < click.size(); ++i) showButton(static_cast<int32_t>(i), true);
    const int32_t shown = layout == 1 ? 1 : 0;
    showButton(shown, false);
    if (engine::SceneObject* group = checked::liveAt(controls, shown, *this)) group->setActive(true);
}

void ControlSwapping::showButton(int32_t index, bool on) {
    if (engine::Button* button = checked::liveAt(click, index, *this)) button->object().setActive(on);
}

}  // namespace game
