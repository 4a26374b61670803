/*
 * Paints the user interface each frame by walking the node tree and turning graphics into batched
 * triangles. draw takes the tree from the pointer router, or builds its own when there is none,
 * then paints target markers, nodes, scrollbars and finally flushes; order alone decides what
 * covers what. drawNode picks a colour from the control's state and hands each graphic to the
 * image, raw image or label path, and labels fetch a glyph atlas baked for their style and pixel
 * size. The helpers read engine_ and router_, which draw sets, so they only work within it.
 */
#include "engine/gfx/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/font_files.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/image_geometry.h"
#include "engine/input/touch_control.h"
#include "engine/kit/target_marker.h"
#include "engine/render/sprite_library.h"
#include "engine/render/texture_library.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::gfx {
namespace {

// Counts pairs of style and pixel size: the same font in two sizes takes two places.
constexpr size_t kMaxAtlases = 24;
constexpr Color kFocus{0.913f, 0.202f, 0.f, 1.f};  // #F57C00, the primary action's orange

// Text over a busy picture stays readable with a soft dark shadow under light letters.
bool wantsShadow(Color c) {
    return grayscale(c) > 0.35f && c.a > 0.f;
}

}  // namespace

// Owns its GL texture, so dropping an atlas deletes the texture too and needs the context to be
// current.
struct UiPass::Atlas {
    FontStyle style = FontStyle::Normal;
    int32_t pixelSize = 0;
    std::unique_ptr<GlyphAtlas> glyphs;
    uint32_t texture = 0;
    uint64_t lastUsed = 0;
    ~Atlas() {
        if (texture) glDeleteTextures(1, &texture);
    }
};

// Both are defined here, below Atlas, because destroying the unique pointers in atlases_ needs the
// complete type.
UiPass::UiPass() = default;
UiPass::~UiPass() = default;

bool UiPass::init(GlslDialect dialect, std::string& error) {
    if (!batch_.init(dialect, error)) return false;
    fontsFound_ = true;
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        std::string tried, why;
        const std::string path = findUiFont(style, tried);
        // A missing face does not fail init: atlas later returns null for that style and its text
        // is skipped, while the rest of the interface still draws.
        if (path.empty() || !faces_[static_cast<int>(style)].load(path, why)) {
            // fontsFound_ is cleared after the first miss, so four missing styles give one
            // message, not four.
            if (fontsFound_)
                log::error(
                    "the interface's font {} is missing (looked in {}{}); install the package {}. Text is not "
                    "drawn.",
                    kUiFontFamily, path.empty() ? tried : path, why.empty() ? "" : ": " + why, kUiFontPackage);
            fontsFound_ = false;
        }
    }
    atlases_.reserve(kMaxAtlases + 1);
    glyphs_.reserve(512);
    dimmed_.reserve(512);
    return true;
}

// Finds the atlas for this style and size or bakes it on first use. Null means that the face is
// not loaded or the bake gave nothing, so callers must check. The size is in screen pixels, after
// scaling, so glyphs are drawn at the size they were baked for.
UiPass::Atlas* UiPass::atlas(FontStyle style, int32_t pixelSize) {
    for (auto& a : atlases_)
        if (a->style == style && a->pixelSize == pixelSize) {
            // Stamped with the frame counter at each use; the eviction below compares these
            // stamps.
            a->lastUsed = frame_;
            return a.get();
        }
    const FontFace& face = faces_[static_cast<int>(style)];
    if (!face.loaded()) return nullptr;
    if (atlases_.size() >= kMaxAtlases) {
        // A window resize leaves the old sizes unused: the longest unused one goes.
        auto oldest = std::min_element(atlases_.begin(), atlases_.end(),
                                       [](const auto& x, const auto& y) { return x->lastUsed < y->lastUsed; });
        atlases_.erase(oldest);
    }
    auto a = std::make_unique<Atlas>();
    a->style = style;
    a->pixelSize = pixelSize;
    a->glyphs = face.bake(pixelSize);
    a->lastUsed = frame_;
    if (!a->glyphs) return nullptr;
    glGenTextures(1, &a->texture);
    glBindTexture(GL_TEXTURE_2D, a->texture);
    // Rows are one byte per pixel and tightly packed. With GL's default alignment of 4, a width of
    // 510 would be read as rows of 512 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a->glyphs->width, a->glyphs->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 a->glyphs->bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage in red becomes white ink with that alpha, so text tints like any image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    // The pixels now live in the texture, so the copy is freed; the rest of glyphs stays, as
    // drawText needs it for layout.
    a->glyphs->bitmap.clear();
    a->glyphs->bitmap.shrink_to_fit();
    atlases_.push_back(std::move(a));
    return atlases_.back().get();
}

void UiPass::draw(const FrameInfo& frame) {
    ++frame_;
    engine_ = &frame.engine;
    Screen::setSize(frame.width, frame.height);
    PointerRouter* router = frame.engine.service<PointerRouter>();
    router_ = router;
    // Without a router the comma expression first rebuilds ownTree_ and then yields it, so the
    // interface still shows, only without pressed, hovered or focused looks.
    const UiTree& tree = router ? router->tree() : (ownTree_.build(frame.engine), ownTree_);

    batch_.begin(frame.width, frame.height);
    // Markers go in first, so the interface covers them.
    drawMarkers(frame.engine, frame);
    const auto& nodes = tree.nodes();
    // Cleared for each frame, then filled in node order. This relies on a parent standing before
    // its children in the list, since its flag is read while theirs is worked out.
    dimmed_.assign(nodes.size(), 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        const bool parentDimmed = n.parent >= 0 && dimmed_[static_cast<size_t>(n.parent)];
        // A button that is not interactable dims its whole subtree: with one at node 3, its child
        // 5 and that child's child 8 are dimmed as well.
        dimmed_[i] = parentDimmed || (n.button && !n.button->interactable) ? 1 : 0;
        drawNode(n, state(n), dimmed_[i] != 0);
        if (router && n.button && router->focused() == n.button) {
            Rect px = Screen::toPixels(n.rect);
            // Three pixels at scale 1 and never under 2, so the ring stays visible on small
            // windows.
            const float w = std::max(2.f, std::round(3.f * Screen::scale()));
            // frame draws inside its rectangle, so growing that by w on each side puts the ring
            // just outside the button. Nodes later in the list can still paint over it.
            batch_.frame({px.x - w, px.y - w, px.width + 2 * w, px.height + 2 * w}, w, kFocus);
        }
    }
    drawScrollbars();
    batch_.flush();
    // Scrollbars and node states needed the router; clearing it keeps no pointer to the service
    // between frames.
    router_ = nullptr;
}

// How a control looks now: lit under the mouse, filled while pressed.
UiPass::ControlState UiPass::state(const UiNode& n) const {
    if (!router_) return ControlState::Normal;
    // Tested before hovering, since a button under the mouse can be both and the pressed look
    // should win.
    if ((n.button && router_->pressed(*n.button)) || (n.touch && router_->held(*n.touch))) return ControlState::Pressed;
    if (n.button && router_->hovered() == n.button) return ControlState::Hovered;
    return ControlState::Normal;
}

void UiPass::drawNode(const UiNode& n, ControlState look, bool dimmed) {
    const Rect px = Screen::toPixels(n.rect);
    // An object may carry several graphics; they are painted in the order of its behaviours, all
    // with the same state applied.
    for (const auto& b : n.object->behaviours()) {
        const Behaviour* behaviour = b.get();
        if (behaviour->isRemoving() || !behaviour->isActiveAndEnabled()) continue;
        const auto* graphic = dynamic_cast<const Graphic*>(behaviour);
        if (!graphic) continue;
        Color c = graphic->drawnColor();
        // At alpha 0.2 a pressed control goes to 0.55; at alpha 1 it keeps its alpha and its
        // colour drops to 78 percent.
        if (look == ControlState::Pressed) {
            // A see-through control fills in; a solid one darkens.
            if (c.a < 0.5f)
                c.a = std::min(1.f, c.a + 0.35f);
            else
                c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
        } else if (look == ControlState::Hovered) {
            // The added 0.04 lets even black brighten, which the factor alone could not do: 0
            // becomes 0.04 and 0.5 becomes 0.615.
            c = {std::min(1.f, c.r * 1.15f + 0.04f), std::min(1.f, c.g * 1.15f + 0.04f),
                 std::min(1.f, c.b * 1.15f + 0.04f), c.a < 0.5f ? c.a + 0.12f : c.a};
        }
        // Applied after the state's change, so a dimmed control that is hovered still looks
        // dimmed.
        if (dimmed) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a * 0.6f};
        if (const auto* image = dynamic_cast<const Image*>(graphic))
            drawImage(*image, px, c);
        else if (const auto* raw = dynamic_cast<const RawImage*>(graphic))
            drawRawImage(*raw, px, c);
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
            drawLabel(*text, px, c);
    }
}

// Paints an image as a sprite when one is found, else as a plain colour over the same rectangle,
// since view then keeps its defaults.
void UiPass::drawImage(const Image& image, Rect px, Color c) {
    SpriteView view;
    const Sprite* sprite = nullptr;
    if (!image.sprite.empty()) {
        const SpriteLibrary* sprites = engine_->service<SpriteLibrary>();
        sprite = sprites ? sprites->find(image.sprite.name) : nullptr;
        if (!sprite &&
            std::find(missingSprites_.begin(), missingSprites_.end(), image.sprite.name) == missingSprites_.end()) {
            // Remembering the name limits the error to once per sprite instead of once per frame.
            missingSprites_.push_back(image.sprite.name);
            log::error("{}: Image.sprite: sprite {} is not defined; drawn as a plain colour", image.object().path(),
                       image.sprite.name);
        }
    }
    if (sprite) {
        view.texture = textures_.get(sprite->texture, false);
        const float k = Screen::scale();
        view.border = sprite->border * k;
        // At least 1 each way, because the border fractions and the aspect fit below divide by it.
        const Vec2 size{std::max(sprite->size.x, 1.f), std::max(sprite->size.y, 1.f)};
        // A 16-pixel border on a 64-pixel sprite is 0.25 of the texture's width. These fractions
        // use the unscaled border, while view.border is in screen pixels.
        view.uvBorder = {sprite->border.x / size.x, sprite->border.y / size.y, sprite->border.z / size.x,
                         sprite->border.w / size.y};
        if (image.preserveAspect) {
            // The smaller ratio fits both ways: a 64 × 32 sprite in a 100 × 100 rectangle gets s =
            // 1.5625, so 100 × 50, centred 25 pixels down.
            const float s = std::min(px.width / size.x, px.height / size.y);
            const Vec2 fit{size.x * s, size.y * s};
            px = {px.x + (px.width - fit.x) * 0.5f, px.y + (px.height - fit.y) * 0.5f, fit.x, fit.y};
        }
    }
    if (image.imageType == ImageType::Filled)
        drawFilled(batch_, px, view, c, image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
    else
        gfx::drawImage(batch_, px, view, c, true);  // a sprite's border is kept whatever the image's type
}

void UiPass::drawRawImage(const RawImage& image, Rect px, Color c) {
    uint32_t texture = 0;
    if (!image.texture.empty()) {
        const auto* library = engine_->service<TextureLibrary>();
        texture = textures_.get(library, image.texture);
    }
    const Vec4 uv = image.uvRect;
    // uvRect counts v upwards, so the top edge takes uv.y + uv.w and the bottom edge uv.y. Texture
    // 0 shows the plain tint.
    batch_.quad(px, {uv.x, uv.y + uv.w}, {uv.x + uv.z, uv.y}, c, texture);
}

void UiPass::drawLabel(const Text& text, Rect px, Color c) {
    if (text.text.empty()) return;
    // A font size of 14 at scale 1.5 asks for 21 pixels. The lower bound of 1 keeps tiny windows
    // from asking for a size of 0.
    const int32_t size =
        std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(text.fontSize) * Screen::scale())));
    drawText(text.text, px, size, text.fontStyle, text.alignment, c, text.horizontalOverflow == HorizontalWrap::Wrap);
}

void UiPass::drawText(std::string_view text, Rect px, int32_t size, FontStyle style, TextAlignment align, Color c,
                      bool wrap) {
    Atlas* a = atlas(style, size);
    if (!a) return;
    // glyphs_ is a shared scratch list, filled here and read by both loops below, so its contents
    // last only until the next text.
    layout_.layout(*a->glyphs, text, px, align, wrap, 1.f, glyphs_);
    if (wantsShadow(c)) {
        // One pixel for small text, growing with the size: 32-pixel letters get 2.
        const float d = std::max(1.f, std::round(static_cast<float>(size) / 16.f));
        const Color shadow{0.f, 0.f, 0.f, 0.7f * c.a};
        // All the shadows go down before any letter, so a glyph's shadow cannot darken its
        // neighbour. Both passes use the same texture and can share one draw call.
        for (const PlacedGlyph& g : glyphs_)
            batch_.quad({g.quad.x + d, g.quad.y + d, g.quad.width, g.quad.height}, {g.u0, g.v0}, {g.u1, g.v1}, shadow,
                        a->texture);
    }
    for (const PlacedGlyph& g : glyphs_) batch_.quad(g.quad, {g.u0, g.v0}, {g.u1, g.v1}, c, a->texture);
}

void UiPass::drawMarkers(Engine& engine, const FrameInfo& frame) {
    const SpriteLibrary* sprites = engine.service<SpriteLibrary>();
    const float k = Screen::scale();
    const auto h = static_cast<float>(frame.height), w = static_cast<float>(frame.width);
    // The lambda receives itself as an argument because it cannot name itself. It paints an
    // object's own markers before its children's and leaves out inactive subtrees whole.
    auto visit = [&](auto& self, SceneObject& o) -> void {
        for (const auto& b : o.behaviours()) {
            const auto* m = dynamic_cast<const TargetMarker*>(b.get());
            if (!m || !m->isActiveAndEnabled()) continue;
            const Vec3 s = m->screenPosition();
            const float size = m->size * k;
            if (!m->offScreen()) {
                const Sprite* sprite = sprites && !m->sprite.empty() ? sprites->find(m->sprite.name) : nullptr;
                // screenPosition counts y from the bottom and the batch from the top, hence h -
                // s.y; the rectangle is centred on the point.
                const Rect at{s.x - size * 0.5f, h - s.y - size * 0.5f, size, size};
                batch_.quad(at, {0, 1}, {1, 0}, m->colour, sprite ? textures_.get(sprite->texture, false) : 0);
                continue;
            }
            if (s.z == -1.f && s.x == 0.f && s.y == 0.f) continue;  // no view at all
            // Off screen: an arrow at the edge pointing the way to turn.
            Vec2 d{s.x - w * 0.5f, (h - s.y) - h * 0.5f};
            // For a point behind the camera the projection comes out mirrored through the centre,
            // so the direction is turned round.
            if (s.z < 0.f) d = Vec2{-d.x, -d.y};
            const float len = length(d);
            // A target at the very centre gives no direction, and dividing by its length would
            // fail.
            if (len < 1e-3f) continue;
            d = d / len;
            const float margin = 40.f * k;
            // The distance along d to the side edges, less the margin; ty does the same for top
            // and bottom, and the smaller is met first. At 1920 × 1080 and scale 1, d = (0.8, 0.6)
            // gives 1150 and about 833, so the tip sits on the lower margin at about (1627, 1040).
            // Infinity stands in when d runs parallel to an edge.
            const float tx = d.x != 0.f ? (w * 0.5f - margin) / std::fabs(d.x) : INFINITY;
            const float ty = d.y != 0.f ? (h * 0.5f - margin) / std::fabs(d.y) : INFINITY;
            const float t = std::min(tx, ty);
            const Vec2 tip{w * 0.5f + d.x * t, h * 0.5f + d.y * t};
            const Vec2 side{-d.y, d.x};
            // The arrow is 0.8 of the size long and, with 0.45 to each side, 0.9 wide at its base.
            const Vec2 back = tip - d * (size * 0.8f);
            const Color c = m->colour;
            const UiVertex arrow[3] = {
                {tip.x, tip.y, 0, 0, c.r, c.g, c.b, c.a},
                {back.x + side.x * size * 0.45f, back.y + side.y * size * 0.45f, 0, 0, c.r, c.g, c.b, c.a},
                {back.x - side.x * size * 0.45f, back.y - side.y * size * 0.45f, 0, 0, c.r, c.g, c.b, c.a}};
            batch_.fan(arrow, 3);
        }
        for (SceneObject* child : o.children())
            if (child->activeInHierarchy()) self(self, *child);
    };
    for (SceneObject* root : engine.activeScene().roots())
        if (root->activeInHierarchy()) visit(visit, *root);
}

void UiPass::drawScrollbars() {
    if (!router_) return;
    const float k = Screen::scale();
    for (const ScrollbarCall& s : router_->scrollbars()) {
        const float range = s.rightValue - s.leftValue;
        const float height = std::min(s.area.height, 28.f * k);
        const Rect track{s.area.x, s.area.y, s.area.width, height};
        batch_.rect(track, {0.f, 0.f, 0.f, 0.45f});
        // The thumb's place from 0 to 1. It also holds for a reversed bar: from 100 to 0, a value
        // of 75 gives -25 / -100 = 0.25. An empty range puts the thumb at the start instead of
        // dividing by zero.
        const float t = range != 0.f ? std::clamp((s.value - s.leftValue) / range, 0.f, 1.f) : 0.f;
        // The thumb covers the share of the range that is in view, but is at least 24 scaled
        // pixels wide so that it can still be seen.
        const float thumbW =
            std::max(24.f * k, track.width * std::clamp(range != 0.f ? s.thumbSize / range : 0.f, 0.f, 1.f));
        // The thumb travels over the track less its own width, so at t = 1 it ends flush with the
        // track. With a 400-pixel track, a range of 200, a thumb size of 50 and t = 0.25, it is
        // 100 wide and starts 75 pixels in.
        const Rect thumb{track.x + (track.width - thumbW) * t, track.y, thumbW, height};
        batch_.rect(thumb, {0.9f, 0.9f, 0.9f, 0.85f});
    }
}

}  // namespace engine::gfx
