/*
 * Turns the autopilot's decisions, or a recording's operations, into button, axis and click input.
 * Each live action is first appended to done_ and then carried out by apply(), which a replay
 * calls directly, so both take the same path into the engine. Only hold() and releaseAll() keep
 * held_ up to date; operations passed straight to apply() leave it as it was.
 */
#include "app/autopilot/controls.h"

#include <algorithm>
#include <span>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace app::autopilot {

namespace {

// Gives -1 when the object is not in the list; objectAt() refuses a negative index, so such a path
// finds nothing.
int32_t indexIn(std::span<engine::SceneObject* const> list, const engine::SceneObject& o) {
    const auto it = std::find(list.begin(), list.end(), &o);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// An empty path yields null, as does an index past the end of its level.
engine::SceneObject* objectAt(const engine::Scene& scene, const std::vector<int32_t>& at) {
    std::span<engine::SceneObject* const> level = scene.roots();
    engine::SceneObject* o = nullptr;
    for (int32_t i : at) {
        if (i < 0 || static_cast<size_t>(i) >= level.size()) return nullptr;
        o = level[static_cast<size_t>(i)];
        level = o->children();
    }
    return o;
}

}  // namespace

// Climbs from the object to its root, so the indices come out leaf first and are reversed at the
// end: the third child of the second root gives {2, 1}, then {1, 2}.
void indexPath(const engine::SceneObject& object, std::vector<int32_t>& out) {
    out.clear();
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        out.push_back(o->parent() ? indexIn(o->parent()->children(), *o) : indexIn(o->scene().roots(), *o));
    std::reverse(out.begin(), out.end());
}

void Controls::record(TraceOp::Kind kind, std::string_view name, float value) {
    TraceOp& op = done_.emplace_back();
    op.kind = kind;
    op.name = name;
    op.value = value;
}

void Controls::hold(std::string_view name, bool down) {
    auto it = held_.find(name);
    const bool was = it != held_.end() && it->second;
    // Callers may repeat the same hold every frame; only a change is recorded. A name never held
    // counts as up.
    if (was == down) return;
    if (it == held_.end()) it = held_.emplace(std::string(name), false).first;
    it->second = down;
    record(down ? TraceOp::Kind::Hold : TraceOp::Kind::Release, name);
    std::string unused;
    apply(done_.back(), unused);
}

void Controls::tap(std::string_view name) {
    record(TraceOp::Kind::Tap, name);
    std::string unused;
    apply(done_.back(), unused);
}

void Controls::look(std::string_view name, float delta) {
    if (delta == 0.f) return;
    record(TraceOp::Kind::Look, name, delta);
    std::string unused;
    apply(done_.back(), unused);
}

bool Controls::click(engine::Button& button) {
    // This reference into done_ holds only while nothing else is appended, which is true of
    // apply().
    TraceOp& op = done_.emplace_back();
    op.kind = TraceOp::Kind::Click;
    op.name = button.object().path();
    op.scene = button.object().scene().name();
    indexPath(button.object(), op.at);
    std::string error;
    if (apply(op, error)) return true;
    // A refused click leaves no trace, so a replay won't stumble over it.
    done_.pop_back();
    return false;
}

void Controls::releaseAll() {
    for (auto& [name, down] : held_)
        if (down) {
            down = false;
            record(TraceOp::Kind::Release, name);
            std::string unused;
            apply(done_.back(), unused);
        }
}

bool Controls::apply(const TraceOp& op, std::string& error) {
    auto* input = engine_.service<engine::Input>();
    // A click goes to the button itself and needs no input layer.
    if (op.kind != TraceOp::Kind::Click && !input) return error = "no input layer", false;
    switch (op.kind) {
        case TraceOp::Kind::Hold:
            input->setButton(op.name, true);
            return true;
        case TraceOp::Kind::Release:
            input->setButton(op.name, false);
            return true;
        case TraceOp::Kind::Tap:
            input->tap(op.name);
            return true;
        case TraceOp::Kind::Look:
            input->addAxisDelta(op.name, op.value);
            return true;
        case TraceOp::Kind::Axis:
            input->setAxis(op.name, op.value);
            return true;
        case TraceOp::Kind::Click:
            break;
    }
    engine::Scene* scene = nullptr;
    // The active scene wins if both share the name.
    if (engine_.activeScene().name() == op.scene)
        scene = &engine_.activeScene();
    else if (engine_.persistentScene().name() == op.scene)
        scene = &engine_.persistentScene();
    engine::SceneObject* o = scene ? objectAt(*scene, op.at) : nullptr;
    engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    // The indices alone could lead to a different object if the scene has changed, so the path
    // must match too.
    if (!button || o->path() != op.name)
        return error = "no button " + op.name + " in scene " + op.scene + " to click", false;
    if (!button->click()) return error = op.name + " is not clickable", false;
    return true;
}

}  // namespace app::autopilot
