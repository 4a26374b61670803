// A help card over the whole screen: a title and a two-column table (what to press, what it does), set in the
// interface's type. The desktop shows its key table with it (F1).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/overlay_pass.h"

namespace engine::gfx {

class UiPass;

class HelpOverlay : public OverlayPass {
public:
    /// Draws with UI's type and batch; UI must outlive it.
    explicit HelpOverlay(UiPass& ui) : ui_(ui) {}

    /// The title and the rows (left: keys, right: what they do).
    void setContent(std::string title, std::vector<std::pair<std::string, std::string>> rows);
    /// Shows or hides the card.
    void setShown(bool on) { shown_ = on; }
    /// True while shown.
    bool shown() const { return shown_; }

    void draw(const FrameInfo& frame) override;

private:
    UiPass& ui_;
    std::string title_;
    std::vector<std::pair<std::string, std::string>> rows_;
    bool shown_ = false;
};

}  // namespace engine::gfx
