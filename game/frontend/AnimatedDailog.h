// AnimatedDailog — a typewriter dialogue box: types its lines one character at a time, clears the box at the end
// of each line and types the next one faster. A skip press completes the line, the next press moves on.
// Lengths count UTF-16 code units, so a character outside the basic plane takes two steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

namespace game {

class AnimatedDailog : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::Text> textArea;
    std::vector<std::string> Strings;  // the lines, in order
    float speed = 0.1f;                // seconds between two typing steps; later lines use 0.045
    int32_t StringIndex = 0;           // the current line
    int32_t characterIndex = 0;        // characters of the current line the next step shows

    /// The typing routine: one step per speed seconds, for as long as the box is active.
    engine::Routine DisplyTimer();
    /// The skip control: completes the current line, or moves on to the next one.
    void TextComplete();

    static void describe(engine::TypeBuilder<AnimatedDailog>& type);

private:
    void onEnable() override;
    const std::string* currentLine();
};

/// Length of the UTF-8 text TEXT in UTF-16 code units (a malformed byte counts as one).
int64_t utf16Length(const std::string& text);
/// The first COUNT UTF-16 code units of TEXT, back in UTF-8; half a surrogate pair shows as U+FFFD.
std::string utf16Prefix(const std::string& text, int64_t count);

}  // namespace game
