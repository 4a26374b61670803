/*
 * Turns pointer presses, moves and releases into button clicks, slider changes, look-axis deltas,
 * held input buttons and scrollbar values, and lets keys drive the same buttons and sliders. A
 * press is bound to one target when it lands, and later moves and the release act on that target.
 * Hit tests share one UI tree, rebuilt on demand after treeStale_ is set, which happens at each
 * frame start and around actions that may change the UI. Scrollbars are not in the tree: their
 * calls are recorded during the frame and matched to presses by call order.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>
#include <cmath>

#include "engine/input/touch_control.h"
#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "engine/ui/notice.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {
// A mouse press on the look pad that comes up this soon and this close to where it went down is a click (a shot),
// not a drag.
constexpr double kClickSeconds = 0.35;
constexpr float kClickDistance = 8.f;  // layout units
}  // namespace

PointerRouter::PointerRouter(Engine& engine) : engine_(engine) {
    pointers_.reserve(10);
    holds_.reserve(10);
    scrollbars_.reserve(8);
    engine_.addFrameService(*this);
    engine_.provide<PointerRouter>(this);
    // The handler captures this, so the destructor has to uninstall it.
    setScrollbarHandler([this](const ScrollbarCall& call) { return scrollbarValue(call); });
}

PointerRouter::~PointerRouter() {
    // Runs while the router is still whole, so input buttons held by presses are reported up
    // before it goes.
    releaseAll();
    setScrollbarHandler({});
    // Withdraws the service only if it is still this router, leaving another one's registration
    // alone.
    if (engine_.service<PointerRouter>() == this) engine_.provide<PointerRouter>(nullptr);
    engine_.removeFrameService(*this);
}

// A rebuild refills the same member, so node indices taken before treeStale_ was set must not be
// used after the next call.
const UiTree& PointerRouter::tree() {
    if (treeStale_) {
        tree_.build(engine_);
        treeStale_ = false;
    }
    return tree_;
}

void PointerRouter::beginFrame(Engine&) {
    // Restarts the call count, so the first scrollbar of each frame has index 0 again. Presses
    // search this list, so a bar can be grabbed only while its call is recorded here.
    scrollbars_.clear();
    treeStale_ = true;
}

void PointerRouter::sceneChanged(Engine&) {
    // Lets go of held input buttons so none stays down into the next scene; no click or shot is
    // made.
    releaseAll();
    hovered_.reset();
    focused_.reset();
}

PointerRouter::Pointer* PointerRouter::find(int64_t id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void PointerRouter::down(int64_t id, Vec2 pixel, bool mouse) {
    if (find(id)) up(id, pixel);  // a lost up event: the old press ends first
    // Only hides the focus; focused_ is kept, so the next focus key shows it where it was.
    focusShown_ = false;
    Pointer p;
    p.id = id;
    // Both positions are kept: scrollbars are tested in pixels, the UI tree in layout units.
    p.pixel = pixel;
    p.at = p.start = Screen::toLayout(pixel);
    p.downAt = engine_.time().realtimeSinceStartup();
    p.mouse = mouse;

    // A notice that is up takes the tap that closes it, wherever it lands.
    const UiTree& t = tree();
    // One tap closes one notice, the last in node order; with two up, it takes two taps.
    for (auto i = static_cast<int32_t>(t.nodes().size()) - 1; i >= 0; --i)
        if (Notice* notice = t.nodes()[static_cast<size_t>(i)].notice; notice && notice->shown()) {
            notice->close();
            treeStale_ = true;
            pointers_.push_back(p);  // held, doing nothing, until it comes up
            return;
        }
    land(p);
    pointers_.push_back(std::move(p));
}

// Picks the press's only target: scrollbars first, the latest call winning, then the tree node
// that handles the point. With neither, the pointer is still tracked but drives nothing.
void PointerRouter::land(Pointer& p) {
    for (size_t i = scrollbars_.size(); i-- > 0;)
        if (scrollbars_[i].area.contains(p.pixel)) {
            p.scrollbar = static_cast<int32_t>(i);
            return;
        }
    const UiTree& t = tree();
    const int32_t handler = t.handlerOf(t.hit(p.at));
    if (handler < 0) return;
    const UiNode& n = t.nodes()[static_cast<size_t>(handler)];
    if (n.touch) {
        p.touch = n.touch;
        if (n.touch->isLookPad()) {
            // Axis names and sensitivity are copied, so the drag keeps the settings it started
            // with.
            p.lookX = n.touch->horizontalAxis;
            p.lookY = n.touch->verticalAxis;
            p.lookSensitivity = n.touch->sensitivity;
        } else if (!n.touch->button.empty()) {
            // The name is copied so that letGo() releases exactly what was pressed here.
            p.holds = n.touch->button;
            hold(p.holds, +1);
        }
    } else if (n.slider) {
        // A disabled slider still absorbs the press; nothing beneath it is tried.
        if (!n.slider->interactable) return;
        p.slider = n.slider;
        // The slider takes the pressed position at once, before any move.
        dragSlider(p);
    } else if (n.button) {
        // Only remembered here; the click waits for up().
        p.button = n.button;
    }
}

void PointerRouter::move(int64_t id, Vec2 pixel) {
    Pointer* p = find(id);
    if (!p) {
        hover(pixel);
        return;
    }
    const Vec2 at = Screen::toLayout(pixel);
    const Vec2 delta = at - p->at;
    p->at = at;
    p->pixel = pixel;
    // Measured from the press point and never cleared, so dragging out and back is still a drag.
    // Exactly 8 units does not count as moved.
    if (length(at - p->start) > kClickDistance) p->moved = true;
    if (!p->lookX.empty() || !p->lookY.empty()) {
        if (Input* input = engine_.service<Input>()) {
            const float k = p->lookSensitivity;
            // A 10-unit move with sensitivity 0.5 and look scale 2 adds 10 to the axis.
            if (!p->lookX.empty()) input->addAxisDelta(p->lookX, delta.x * k * lookScale_.x);
            if (!p->lookY.empty()) input->addAxisDelta(p->lookY, delta.y * k * lookScale_.y);
        }
    }
    if (p->slider) dragSlider(*p);
    if (p->mouse) hover(pixel);
}

void PointerRouter::up(int64_t id, Vec2 pixel) {
    Pointer* p = find(id);
    if (!p) return;
    // Applies the final position first, so the last look or slider change counts and the button
    // test uses the release point.
    move(id, pixel);
    p = find(id);
    // Taken out of the list before any click, so bindings find the pointer already up and cannot
    // invalidate this copy.
    Pointer done = std::move(*p);
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    letGo(done);
    if (Button* b = done.button.get()) {
        const UiTree& t = tree();
        const int32_t under = t.handlerOf(t.hit(done.at));
        // Releasing anywhere but on the pressed button cancels the click.
        if (under >= 0 && t.nodes()[static_cast<size_t>(under)].button == b) {
            // Set before the click, so a query made from a binding does not read the old tree.
            treeStale_ = true;
            b->click();
        }
    }
    // The mouse clicking the world (the look pad) without dragging it: a shot.
    if (done.mouse && !done.moved && done.touch && done.touch->isLookPad() &&
        engine_.time().realtimeSinceStartup() - done.downAt <= kClickSeconds)
        if (Input* input = engine_.service<Input>()) input->tap("Fire1");
}

void PointerRouter::letGo(Pointer& p) {
    if (!p.holds.empty()) hold(p.holds, -1);
    // Cleared so that a second letGo() cannot lower the count twice.
    p.holds.clear();
}

void PointerRouter::releaseAll() {
    for (Pointer& p : pointers_) letGo(p);
    pointers_.clear();
}

// Counts the presses holding each name. Two fingers on controls that share a name give 2; lifting
// one leaves 1 and the button down, lifting the other gives 0 and releases it.
void PointerRouter::hold(const std::string& name, int delta) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const auto& h) { return h.first == name; });
    if (it == holds_.end()) it = holds_.insert(holds_.end(), {name, 0});
    it->second = std::max(0, it->second + delta);
    if (Input* input = engine_.service<Input>()) input->setButton(name, it->second > 0);
}

void PointerRouter::dragSlider(Pointer& p) {
    Slider* s = p.slider.get();
    if (!s) return;
    const UiTree& t = tree();
    const int32_t i = t.find(&s->object());
    // A slider no longer in the tree has no rectangle to measure against, so it keeps its value.
    if (i < 0) return;
    s->setValue(s->valueAt(p.at, t.nodes()[static_cast<size_t>(i)].rect));
    treeStale_ = true;
}

void PointerRouter::hover(Vec2 pixel) {
    const UiTree& t = tree();
    const int32_t handler = t.handlerOf(t.hit(Screen::toLayout(pixel)));
    Button* b = handler >= 0 ? t.nodes()[static_cast<size_t>(handler)].button : nullptr;
    hovered_ = b && b->interactable ? b : nullptr;
}

// Being const, it reads the tree as last built. The press must still be over the button: sliding
// off gives false, sliding back true again.
bool PointerRouter::pressed(const Button& button) const {
    for (const Pointer& p : pointers_)
        if (p.button.get() == &button) {
            const int32_t under = tree_.handlerOf(tree_.hit(p.at));
            return under >= 0 && tree_.nodes()[static_cast<size_t>(under)].button == &button;
        }
    return false;
}

// Unlike pressed(), this ignores position, so a finger that slides off still holds the control.
bool PointerRouter::held(const TouchControl& control) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.touch.get() == &control; });
}

float PointerRouter::scrollbarValue(const ScrollbarCall& call) {
    const auto index = static_cast<int32_t>(scrollbars_.size());
    scrollbars_.push_back(call);
    for (const Pointer& p : pointers_)
        if (p.scrollbar == index && call.area.width > 0.f) {
            // With x 100 and width 200, pixel 150 gives t = 0.25; a range of 0..8 then yields 2,
            // and a reversed 8..0 yields 6. The width test above avoids dividing by zero.
            const float t = clamp01((p.pixel.x - call.area.x) / call.area.width);
            return call.leftValue + t * (call.rightValue - call.leftValue);
        }
    return call.value;
}

// ---- Keys ----

bool PointerRouter::reachable(int32_t node) {
    const UiTree& t = tree();
    const UiNode& n = t.nodes()[static_cast<size_t>(node)];
    // Only the centre is tested: a node covered there is unreachable even if its edges show.
    return t.handlerOf(t.hit(n.rect.center())) == node;
}

std::vector<int32_t> PointerRouter::reachableButtons() {
    // Indices are in ascending node order, which Next and Previous follow; confirm() and
    // shortcut() search from the end.
    std::vector<int32_t> out;
    const UiTree& t = tree();
    for (size_t i = 0; i < t.nodes().size(); ++i) {
        const Button* b = t.nodes()[i].button;
        if (b && b->interactable && b->isActiveAndEnabled() && reachable(static_cast<int32_t>(i)))
            out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

bool PointerRouter::nudgeSlider(float fraction, const Vec2* pixel) {
    const UiTree& t = tree();
    int32_t target = -1;
    if (pixel) {
        const int32_t under = t.handlerOf(t.hit(Screen::toLayout(*pixel)));
        // A disabled slider under the pointer is still chosen, so the call returns false below
        // instead of moving another slider.
        if (under >= 0 && t.nodes()[static_cast<size_t>(under)].slider) target = under;
    }
    for (auto i = static_cast<int32_t>(t.nodes().size()) - 1; target < 0 && i >= 0; --i) {
        const Slider* s = t.nodes()[static_cast<size_t>(i)].slider;
        if (s && s->interactable && reachable(i)) target = i;
    }
    if (target < 0) return false;
    Slider* s = t.nodes()[static_cast<size_t>(target)].slider;
    if (!s->interactable) return false;
    const float step = (s->maxValue() - s->minValue()) * fraction;
    // Whole-number sliders move by at least 1: range 0..10 with fraction 0.05 gives 0.5, raised to
    // 1, and -0.05 gives -1.
    s->setValue(s->value() + (s->wholeNumbers() && std::fabs(step) < 1.f ? (step < 0 ? -1.f : 1.f) : step));
    treeStale_ = true;
    return true;
}

bool PointerRouter::controlsReachable() {
    const UiTree& t = tree();
    for (size_t i = 0; i < t.nodes().size(); ++i)
        if (t.nodes()[i].touch && reachable(static_cast<int32_t>(i))) return true;
    return false;
}

bool PointerRouter::moveFocus(FocusMove move) {
    const std::vector<int32_t> buttons = reachableButtons();
    if (buttons.empty()) return false;
    const UiTree& t = tree();
    auto at = [&](int32_t i) { return t.nodes()[static_cast<size_t>(i)]; };
    const int32_t current = focused_ ? t.find(&focused_->object()) : -1;
    const auto here = std::find(buttons.begin(), buttons.end(), current);
    int32_t next = -1;
    if (here == buttons.end() || !focusShown_) {
        // The first key shows the focus where it was, or on the first button.
        next = here == buttons.end() ? buttons.front() : current;
    } else if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto n = static_cast<int32_t>(buttons.size());
        const auto k = static_cast<int32_t>(here - buttons.begin());
        // Adding n - 1 steps back without going negative: with 3 buttons, Previous from 0 gives (0
        // + 2) % 3 = 2.
        next = buttons[static_cast<size_t>((k + (move == FocusMove::Next ? 1 : n - 1)) % n)];
    } else {
        // The nearest button whose centre lies in the pressed direction; sideways distance counts double.
        const Vec2 from = at(current).rect.center();
        // Layout y grows upward, so Up is +1.
        const Vec2 dir = move == FocusMove::Left    ? Vec2{-1, 0}
                         : move == FocusMove::Right ? Vec2{1, 0}
                         : move == FocusMove::Up    ? Vec2{0, 1}
                                                    : Vec2{0, -1};
        float best = INFINITY;
        for (int32_t b : buttons) {
            if (b == current) continue;
            const Vec2 d = at(b).rect.center() - from;
            const float ahead = d.x * dir.x + d.y * dir.y;
            // Skips buttons behind or level with the current one, such as neighbours in its row
            // when moving up.
            if (ahead <= 1.f) continue;
            const float side = std::fabs(d.x * dir.y - d.y * dir.x);
            // Moving right, an offset of (100, 30) scores 160 and loses to (150, 0) at 150. A tie
            // keeps the earlier button.
            const float score = ahead + 2.f * side;
            if (score < best) {
                best = score;
                next = b;
            }
        }
        // With nothing that way the focus stays put, and the key still counts as handled.
        if (next < 0) next = current;
    }
    focused_ = at(next).button;
    focusShown_ = true;
    return true;
}

bool PointerRouter::confirm() {
    const std::vector<int32_t> buttons = reachableButtons();
    const UiTree& t = tree();
    Button* target = nullptr;
    if (focusShown_ && focused_) {
        const int32_t f = t.find(&focused_->object());
        // A focused button that has become covered or disabled is passed over, and the Return
        // shortcut is tried instead.
        if (std::find(buttons.begin(), buttons.end(), f) != buttons.end()) target = focused_.get();
    }
    if (!target)
        for (auto it = buttons.rbegin(); it != buttons.rend() && !target; ++it)
            if (t.nodes()[static_cast<size_t>(*it)].button->shortcut == keyName(Key::Return))
                target = t.nodes()[static_cast<size_t>(*it)].button;
    if (!target) return false;
    treeStale_ = true;
    return target->click();
}

bool PointerRouter::shortcut(Key key) {
    const std::vector<int32_t> buttons = reachableButtons();
    const UiTree& t = tree();
    // When several reachable buttons share the key, the last in node order gets it.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        Button* b = t.nodes()[static_cast<size_t>(*it)].button;
        if (b->shortcut == keyName(key)) {
            treeStale_ = true;
            return b->click();
        }
    }
    return false;
}

}  // namespace engine
