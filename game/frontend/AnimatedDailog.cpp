#include "game/frontend/AnimatedDailog.h"

#include "game/checked.h"

namespace game {

namespace {
constexpr float kLaterLinesSpeed = 0.045f;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One decoded character: its bytes in TEXT from POS, and whether it needs a surrogate pair in UTF-16.
struct Utf8Char {
    size_t bytes = 1;
    bool pair = false;
    bool valid = false;
};

Utf8Char decodeAt(const std::string& text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return {1, false, true};
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return {};
    if (pos + length > text.size()) return {};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {length, code >= 0x10000, true};
}
}  // namespace

int64_t utf16Length(const std::string& text) {
    int64_t units = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeAt(text, pos);
        units += c.pair ? 2 : 1;
        pos += c.bytes;
    }
    return units;
}

std::string utf16Prefix(const std::string& text, int64_t count) {
    std::string out;
    int64_t units = 0;
    for (size_t pos = 0; pos < text.size() && units < count;) {
        const Utf8Char c = decodeAt(text, pos);
        if (!c.valid) {
            out += kReplacement;
        } else if (c.pair && units + 2 > count) {
            out += kReplacement;  // UTF-8 cannot hold the lone leading half the box would show
        } else {
            out.append(text, pos, c.bytes);
        }
        units += c.pair ? 2 : 1;
        pos += c.bytes;
    }
    return out;
}

void AnimatedDailog::describe(engine::TypeBuilder<AnimatedDailog>& type) {
    type.field("textArea", &AnimatedDailog::textArea)
        .field("Strings", &AnimatedDailog::Strings)
        .field("speed", &AnimatedDailog::speed)
        .field("StringIndex", &AnimatedDailog::StringIndex)
        .field("characterIndex", &AnimatedDailog::characterIndex)
        .method("DisplyTimer", &AnimatedDailog::DisplyTimer)
        .method("TextComplete", &AnimatedDailog::TextComplete);
}

// The line in progress is kept across deactivation; only its typing starts over.
void AnimatedDailog::onEnable() {
    characterIndex = 0;
    startRoutine("DisplyTimer");
}

const std::string* AnimatedDailog::currentLine() {
    return checked::at(Strings, StringIndex, *this);
}

engine::Routine AnimatedDailog::DisplyTimer() {
    co_await engine::wait(speed);
    for (;;) {
        const std::string* line = currentLine();
        if (!line) co_return;  // no line to type: logged, and typing stops rather than logging each step
        const int64_t n = utf16Length(*line);
        if (characterIndex <= n) {
            checked::setLabel(textArea, utf16Prefix(*line, characterIndex), *this);
            ++characterIndex;
            // A line that is not the last is cleared as soon as all but its last character are shown.
            if (StringIndex < std::ssize(Strings) - 1 && characterIndex == n) {
                checked::setLabel(textArea, std::string(), *this);
                speed = kLaterLinesSpeed;
                ++StringIndex;
                characterIndex = 0;
            }
        }
        co_await engine::wait(speed);
    }
}

void AnimatedDailog::TextComplete() {
    const std::string* line = currentLine();
    if (!line) return;
    const int64_t n = utf16Length(*line);
    if (characterIndex < n) {
        characterIndex = static_cast<int32_t>(n);
    } else if (StringIndex < std::ssize(Strings) - 1) {
        ++StringIndex;
        characterIndex = 0;
    }
}

}  // namespace game
