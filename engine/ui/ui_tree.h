// The user interface as one frame sees it: every active element of the active scene and then of the persistent
// one, in hierarchy order (a parent before its children, siblings in order), with its rectangle laid out. Drawing
// goes front to back through this list, so what comes later lies on top; pointers are tested back to front.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/rect.h"

namespace engine {

class Engine;
class SceneObject;
class Scene;
class Graphic;
class Button;
class Slider;
class TouchControl;
class Notice;

/// One element: an active object with a rectangle, a drawn part or a control.
struct UiNode {
    SceneObject* object = nullptr;
    Rect rect;            // layout units, y up from the bottom
    int32_t parent = -1;  // index of the nearest element above it, or -1
    Button* button = nullptr;
    Slider* slider = nullptr;
    TouchControl* touch = nullptr;
    Notice* notice = nullptr;
    bool blocks = false;  // takes a pointer that lands on it (an image that is a raycast target, or a control)
};

class UiTree {
public:
    /// Lays out ENGINE's active and persistent scenes; sliders re-anchor their fill and handle first.
    void build(Engine& engine);
    /// The elements, front to back.
    const std::vector<UiNode>& nodes() const { return nodes_; }
    /// The topmost element at P (layout units) that takes pointers, or -1 when P is over the world.
    int32_t hit(Vec2 p) const;
    /// The element that handles a pointer landing on node I: the first of I and its parents with a button, slider,
    /// touch control or notice, or -1 when none does (the pointer is taken and does nothing).
    int32_t handlerOf(int32_t i) const;
    /// The index of OBJECT's element, or -1.
    int32_t find(const SceneObject* object) const;

private:
    void walk(SceneObject& object, Rect parentRect, int32_t parent);

    std::vector<UiNode> nodes_;
};

}  // namespace engine
