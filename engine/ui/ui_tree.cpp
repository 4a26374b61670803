/*
 * Flattens the active and persistent scenes into a list of elements and answers pointer queries on
 * it. build() has to run first, and again after the scenes change, since nodes hold plain pointers
 * and rectangles computed at that moment. walk() appends an element before descending, so a
 * parent's index is lower than its children's. hit() finds the topmost blocking element, and
 * handlerOf() climbs from there to the one that responds.
 */
#include "engine/ui/ui_tree.h"

#include "engine/input/touch_control.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/notice.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void UiTree::build(Engine& engine) {
    nodes_.clear();
    const Rect screen = Screen::layoutRect();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (SceneObject* root : scene->roots())
            if (root->activeInHierarchy()) walk(*root, screen, -1);
}

void UiTree::walk(SceneObject& object, Rect parentRect, int32_t parent) {
    UiNode node;
    bool element = false;
    const UiRect* own = nullptr;
    // For each kind of control the first enabled one counts. A disabled button, slider or touch
    // control still makes its object an element, whereas a notice does so only while enabled.
    for (const auto& b : object.behaviours()) {
        Behaviour* behaviour = b.get();
        if (behaviour->isRemoving()) continue;
        if (auto* r = dynamic_cast<UiRect*>(behaviour)) {
            if (!own) own = r;
            element = true;
        } else if (auto* g = dynamic_cast<Graphic*>(behaviour)) {
            element = true;
            // Text does not block by itself, so a bare label lets the pointer through to whatever
            // lies beneath it.
            if (g->isActiveAndEnabled() && g->raycastTarget && !dynamic_cast<Text*>(g)) node.blocks = true;
        } else if (auto* button = dynamic_cast<Button*>(behaviour)) {
            if (!node.button && button->enabled()) node.button = button;
            element = true;
        } else if (auto* slider = dynamic_cast<Slider*>(behaviour)) {
            if (!node.slider && slider->enabled()) node.slider = slider;
            element = true;
        } else if (auto* touch = dynamic_cast<TouchControl*>(behaviour)) {
            if (!node.touch && touch->enabled()) node.touch = touch;
            element = true;
        } else if (auto* notice = dynamic_cast<Notice*>(behaviour)) {
            if (!node.notice && notice->enabled()) node.notice = notice;
        }
    }
    // A slider moves its fill and handle before they are laid out below it.
    if (node.slider) node.slider->updateVisuals();
    // An element without a rectangle of its own fills its parent's, as a label fills its button.
    const Rect rect = own ? own->rectIn(parentRect) : parentRect;
    // An object that is no element adds no node: its children receive the parent index it was
    // given, so parent links skip over it.
    int32_t self = parent;
    if (element || node.notice) {
        node.object = &object;
        node.rect = rect;
        node.parent = parent;
        // A control takes the pointer over its whole rectangle, drawn there or not.
        if (node.touch || node.button || node.slider) node.blocks = true;
        self = static_cast<int32_t>(nodes_.size());
        nodes_.push_back(node);
    }
    for (SceneObject* child : object.children())
        if (child->activeInHierarchy()) walk(*child, own ? rect : parentRect, self);
}

int32_t UiTree::hit(Vec2 p) const {
    for (auto i = static_cast<int32_t>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[static_cast<size_t>(i)];
        if (n.blocks && n.rect.contains(p)) return i;
    }
    return -1;
}

// If node 5 is a plain image whose parent, node 3, has a button, the answer for 5 is 3. A -1
// straight from hit() comes back as -1.
int32_t UiTree::handlerOf(int32_t i) const {
    while (i >= 0) {
        const UiNode& n = nodes_[static_cast<size_t>(i)];
        if (n.button || n.slider || n.touch || n.notice) return i;
        i = n.parent;
    }
    return -1;
}

int32_t UiTree::find(const SceneObject* object) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].object == object) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace engine
