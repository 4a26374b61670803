#include "engine/gfx/image_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::gfx {
namespace {

constexpr float kPi = 3.14159265358979f;

// Pictures keep their rows from the bottom: the top of the rectangle shows v = 1.
Vec2 uvAt(Rect px, Vec2 p) {
    return {(p.x - px.x) / px.width, 1.f - (p.y - px.y) / px.height};
}

UiVertex vertex(Rect px, Vec2 p, Color c) {
    const Vec2 uv = uvAt(px, p);
    return {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

// Where the ray from C at ANGLE (radians, y up on screen) leaves PX.
Vec2 exitPoint(Rect px, Vec2 c, float angle) {
    const Vec2 d{std::cos(angle), -std::sin(angle)};  // screen y grows downward
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (px.x + px.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (px.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (px.y + px.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (px.y - c.y) / d.y);
    return {c.x + d.x * t, c.y + d.y * t};
}

// The sector of PX seen from C between FROM and FROM + SWEEP (radians, counter-clockwise positive), as a fan.
void sector(UiBatch& batch, Rect px, Vec2 c, float from, float sweep, Color colour, uint32_t texture) {
    std::array<UiVertex, 8> fan{};
    size_t n = 0;
    fan[n++] = vertex(px, c, colour);
    fan[n++] = vertex(px, exitPoint(px, c, from), colour);
    // Every corner the sweep passes, in sweep order.
    std::array<std::pair<float, Vec2>, 4> corners{};
    size_t k = 0;
    for (Vec2 corner : {Vec2{px.x, px.y}, Vec2{px.x + px.width, px.y}, Vec2{px.x, px.y + px.height},
                        Vec2{px.x + px.width, px.y + px.height}}) {
        const Vec2 d = corner - c;
        if (std::fabs(d.x) < 1e-3f && std::fabs(d.y) < 1e-3f) continue;
        float rel = std::atan2(-d.y, d.x) - from;
        if (sweep < 0.f) rel = -rel;
        rel = std::fmod(rel, 2.f * kPi);
        if (rel < 0.f) rel += 2.f * kPi;
        if (rel > 1e-4f && rel < std::fabs(sweep) - 1e-4f) corners[k++] = {rel, corner};
    }
    std::sort(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(k),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < k; ++i) fan[n++] = vertex(px, corners[i].second, colour);
    fan[n++] = vertex(px, exitPoint(px, c, from + sweep), colour);
    batch.fan(fan.data(), n, texture);
}

}  // namespace

void drawImage(UiBatch& batch, Rect px, const SpriteView& s, Color colour, bool sliced) {
    const bool hasBorder = s.border.x > 0 || s.border.y > 0 || s.border.z > 0 || s.border.w > 0;
    if (!sliced || !hasBorder || !s.texture) {
        batch.quad(px, {0.f, 1.f}, {1.f, 0.f}, colour, s.texture);
        return;
    }
    // A rectangle smaller than the two borders shrinks them alike, as the edges must still meet.
    const float kx = std::min(1.f, px.width / std::max(s.border.x + s.border.z, 1e-3f));
    const float ky = std::min(1.f, px.height / std::max(s.border.y + s.border.w, 1e-3f));
    const float xs[4] = {px.x, px.x + s.border.x * kx, px.x + px.width - s.border.z * kx, px.x + px.width};
    const float ys[4] = {px.y, px.y + s.border.w * ky, px.y + px.height - s.border.y * ky, px.y + px.height};
    const float us[4] = {0.f, s.uvBorder.x, 1.f - s.uvBorder.z, 1.f};
    const float vs[4] = {1.f, 1.f - s.uvBorder.w, s.uvBorder.y, 0.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            batch.quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                       colour, s.texture);
}

void drawFilled(UiBatch& batch, Rect px, const SpriteView& s, Color colour, FillMethod method, int32_t origin,
                bool clockwise, float fill) {
    fill = std::clamp(fill, 0.f, 1.f);
    if (fill <= 0.f) return;
    if (fill >= 1.f) {
        batch.quad(px, {0.f, 1.f}, {1.f, 0.f}, colour, s.texture);
        return;
    }
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect part = px;
        if (method == FillMethod::Horizontal) {
            part.width *= fill;
            if (origin == 1) part.x = px.x + px.width - part.width;  // from the right
        } else {
            part.height *= fill;
            if (origin != 1) part.y = px.y + px.height - part.height;  // from the bottom (screen y is down)
        }
        const Vec2 a = uvAt(px, part.min()), b = uvAt(px, part.max());
        batch.quad(part, a, b, colour, s.texture);
        return;
    }
    // Each radial fill: the centre it turns about and the angle it starts at when turning clockwise.
    const float l = px.x, r = px.x + px.width, t = px.y, b = px.y + px.height;
    const float mx = (l + r) * 0.5f, my = (t + b) * 0.5f;
    Vec2 centre{mx, my};
    float start = 0.f, total = 2.f * kPi;
    const int o = std::clamp(origin, 0, 3);
    if (method == FillMethod::Radial360) {
        const float starts[4] = {-0.5f * kPi, 0.f, 0.5f * kPi, kPi};  // bottom, right, top, left
        start = starts[o];
    } else if (method == FillMethod::Radial180) {
        total = kPi;
        const Vec2 centres[4] = {{mx, b}, {l, my}, {mx, t}, {r, my}};
        const float starts[4] = {kPi, 0.5f * kPi, 0.f, -0.5f * kPi};
        centre = centres[o];
        start = starts[o];
    } else {
        total = 0.5f * kPi;
        const Vec2 centres[4] = {{l, b}, {l, t}, {r, t}, {r, b}};
        const float starts[4] = {0.5f * kPi, 0.f, -0.5f * kPi, kPi};
        centre = centres[o];
        start = starts[o];
    }
    const float sweep = total * fill;
    // Clockwise on screen is the negative direction; the other way starts at the far end of the same span.
    if (clockwise)
        sector(batch, px, centre, start, -sweep, colour, s.texture);
    else
        sector(batch, px, centre, start - total, sweep, colour, s.texture);
}

}  // namespace engine::gfx
