// Fingers, the mouse and the menu keys on the user interface. Each pointer (a finger, or the mouse as one) lands
// on the topmost element under it and stays with it until lifted: a button clicks when the pointer comes up over
// it, a slider follows it, a touch control holds its virtual button or turns its drag into look deltas, and any
// tap closes a notice that is up. Several pointers work at once (aim with one finger, fire with another). The
// menu keys move a focus between the buttons a pointer could reach and press it. The desktop feeds it; the game
// never sees it: what it does arrives as button clicks, slider values and the Input layer's buttons and axes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/touch_control.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tree.h"

namespace engine {

/// Where a menu key moves the focus.
enum class FocusMove { Left, Right, Up, Down, Next, Previous };

class PointerRouter : public FrameService {
public:
    /// Joins ENGINE's frame as its PointerRouter service and takes over the immediate-mode scrollbars.
    explicit PointerRouter(Engine& engine);
    /// Releases every pointer and withdraws.
    ~PointerRouter() override;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // ---- Pointers, in window pixels (y down from the top) ----
    /// Pointer ID goes down at PIXEL; MOUSE marks the mouse acting as a finger (a click on the look pad fires).
    void down(int64_t id, Vec2 pixel, bool mouse = false);
    /// Pointer ID moves to PIXEL.
    void move(int64_t id, Vec2 pixel);
    /// Pointer ID comes up at PIXEL.
    void up(int64_t id, Vec2 pixel);
    /// The mouse moves with no button down: what it is over lights up.
    void hover(Vec2 pixel);
    /// The mouse left the window: nothing is lit.
    void leave() { hovered_.reset(); }
    /// Lets go of every pointer without clicking (focus lost, a scene change).
    void releaseAll();
    /// Pointers down now.
    size_t pointerCount() const { return pointers_.size(); }

    // ---- Keys ----
    /// Moves the keyboard focus among the buttons a pointer could reach; true when one took it.
    bool moveFocus(FocusMove move);
    /// Presses the focused button, else the reachable one whose shortcut is "Return"; true when one clicked.
    bool confirm();
    /// Clicks the topmost reachable button whose shortcut names KEY; true when one did.
    bool shortcut(Key key);
    /// Moves the slider under PIXEL (or, without one, the topmost slider in reach) by FRACTION of its range; true
    /// when one could move.
    bool nudgeSlider(float fraction, const Vec2* pixel = nullptr);
    /// True while an on-screen control of the game (a touch button or look pad) can be reached: the game is played,
    /// not covered by a dialog, so keys go to the game rather than to the menu focus.
    bool controlsReachable();

    // ---- Look ----
    /// Multiplies the look pads' deltas (the player's sensitivity; a negative y inverts the vertical look).
    void setLookScale(Vec2 scale) { lookScale_ = scale; }
    /// The look scale in use.
    Vec2 lookScale() const { return lookScale_; }

    // ---- What the drawing shows ----
    /// The button under the mouse, when it could be pressed.
    const Button* hovered() const { return hovered_.get(); }
    /// The button with the keyboard focus, while the focus is shown.
    const Button* focused() const { return focusShown_ ? focused_.get() : nullptr; }
    /// True while a pointer that went down on BUTTON is still over it.
    bool pressed(const Button& button) const;
    /// True while a pointer holds CONTROL.
    bool held(const TouchControl& control) const;
    /// The scrollbars the game drew in its last GUI pass, in order.
    const std::vector<ScrollbarCall>& scrollbars() const { return scrollbars_; }

    /// The layout of the interface as the last event saw it (rebuilt when needed).
    const UiTree& tree();

    /// Forgets the scrollbars of the last GUI pass.
    void beginFrame(Engine& engine) override;
    /// A new scene: every pointer is let go.
    void sceneChanged(Engine& engine) override;

private:
    struct Pointer {
        int64_t id = 0;
        Vec2 at;     // layout units
        Vec2 start;  // where it went down
        Vec2 pixel;  // window pixels, for the scrollbars
        double downAt = 0.0;
        bool mouse = false;
        Ref<Button> button;
        Ref<Slider> slider;
        Ref<TouchControl> touch;
        std::string holds;  // the virtual button it holds
        std::string lookX, lookY;
        float lookSensitivity = 0.f;
        int32_t scrollbar = -1;
        bool moved = false;  // went farther than a click allows
    };

    Pointer* find(int64_t id);
    void land(Pointer& p);
    void dragSlider(Pointer& p);
    void hold(const std::string& name, int delta);
    void letGo(Pointer& p);
    float scrollbarValue(const ScrollbarCall& call);
    std::vector<int32_t> reachableButtons();
    bool reachable(int32_t node);

    Engine& engine_;
    UiTree tree_;
    bool treeStale_ = true;  // a frame ran or a click changed the interface since the tree was laid out
    std::vector<Pointer> pointers_;
    std::vector<std::pair<std::string, int>> holds_;  // virtual buttons and how many pointers hold each
    std::vector<ScrollbarCall> scrollbars_;  // this GUI pass's so far; between frames, the last one's (as drawn)
    Ref<Button> hovered_;
    Ref<Button> focused_;
    bool focusShown_ = false;
    Vec2 lookScale_{1.f, 1.f};
};

}  // namespace engine
