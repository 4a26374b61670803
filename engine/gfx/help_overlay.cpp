/*
 * Lays out a centred card and draws it through the shared UiPass, between its begin and end:
 * shade, card, border, title, then rows from the top down until the card is full. All sizes scale
 * with the framebuffer.
 */
#include "engine/gfx/help_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/ui_pass.h"
#include "engine/ui/screen.h"

namespace engine::gfx {

void HelpOverlay::setContent(std::string title, std::vector<std::pair<std::string, std::string>> rows) {
    title_ = std::move(title);
    rows_ = std::move(rows);
}

void HelpOverlay::draw(const FrameInfo& frame) {
    if (!shown_) return;
    const auto w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    // The smaller ratio keeps the card inside both dimensions: 1920 × 1080 gives 1.5, while 2560 ×
    // 720 gives 1.
    const float k = std::min(w / 1280.f, h / 720.f);  // the card is laid out for 1280 × 720
    const float rowH = 30.f * k, pad = 28.f * k;
    const float cardW = std::min(w - 2.f * pad, 1040.f * k);
    // At scale 1, ten rows need 56 + 60 + 300 = 416 pixels. Twenty would need 716, so the card
    // stops at 720 - 56 = 664.
    const float cardH = std::min(h - 2.f * pad, pad * 2.f + 60.f * k + rowH * static_cast<float>(rows_.size()));
    const Rect card{(w - cardW) * 0.5f, (h - cardH) * 0.5f, cardW, cardH};
    ui_.begin(frame.width, frame.height);
    UiBatch& b = ui_.batch();
    b.rect({0, 0, w, h}, {0.f, 0.f, 0.f, 0.55f});
    b.rect(card, {0.005f, 0.009f, 0.014f, 0.94f});
    b.frame(card, std::max(1.f, std::round(2.f * k)), {0.04f, 0.066f, 0.1f, 1.f});
    // Text sizes are whole pixels and at least 1, even when a tiny window rounds them to zero.
    const auto px = [k](float size) { return std::max(1, static_cast<int32_t>(std::lround(size * k))); };
    ui_.drawText(title_, {card.x + pad, card.y + pad * 0.6f, card.width - 2 * pad, 48.f * k}, px(32), FontStyle::Bold,
                 TextAlignment::MiddleLeft, Color::white());
    float y = card.y + pad * 0.6f + 60.f * k;
    const float keysW = 260.f * k;
    for (const auto& [keys, action] : rows_) {
        // Rows that do not fit are left out: in a 664 pixel card at scale 1, 19 are drawn.
        if (y + rowH > card.y + card.height - pad * 0.5f) break;
        ui_.drawText(keys, {card.x + pad, y, keysW, rowH}, px(20), FontStyle::Bold, TextAlignment::MiddleLeft,
                     {1.f, 0.7f, 0.3f, 1.f}, false);
        ui_.drawText(action, {card.x + pad + keysW, y, card.width - 2 * pad - keysW, rowH}, px(20), FontStyle::Normal,
                     TextAlignment::MiddleLeft, {0.63f, 0.69f, 0.75f, 1.f}, false);
        y += rowH;
    }
    ui_.end();
}

}  // namespace engine::gfx
