/*
 * Synthesises sound clips from their names alone, with no stored audio. A name is matched to a
 * recipe exactly, then in lower case, then by keyword; the recipe fills a buffer of fixed length
 * sample by sample through a shared Context, and synthesiseClip scales the result to a common
 * peak. Noise and pitch variation are seeded from a hash of the name, so a name gives the same
 * sound each time at a given rate, while most recipes sound a little different under different
 * names.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.f * kPi;
constexpr float kPeak = 0.9f;  // recipes are normalised to this, leaving headroom for layering

// A tiny generator of our own, so recipes never depend on the game's shared random sequence.
class Noise {
public:
    // A shift-and-xor generator stays at zero forever once its state is zero, so a zero seed is
    // replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    /// Uniform in [-1, 1].
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits, 0 to 16777215, fit a float exactly; dividing by 8388607.5 gives 0 to 2,
        // and subtracting 1 centres that on zero.
        return static_cast<float>(state_ >> 8) / 8388607.5f - 1.f;
    }

private:
    uint32_t state_;
};

// This is the FNV-1a hash. The cast to uint8_t keeps the result the same whether char is signed or
// not.
uint32_t hashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

/// One-pole low-pass: A near 0 is dark, 1 passes everything.
struct LowPass {
    float a, y = 0.f;
    // Each call moves y by the fraction a towards the input: with a = 0.35, a constant input of 1
    // gives 0.35, then 0.5775. As y carries over between calls, each signal needs a filter of its
    // own.
    float operator()(float x) { return y += a * (x - y); }
};

// What a recipe works with. It writes into the clip's own samples, which must have their final
// size before the recipe runs, because recipes take the clip's length from out.size().
struct Context {
    int32_t rate;
    Noise noise;
    float vary;  // 0.95..1.05, from the clip name
    std::vector<float>& out;
    float t(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// TAU is the time to fall to about 37 %; after three times TAU about 5 % is left.
float decay(float t, float tau) {
    return std::exp(-t / tau);
}
// A linear rise from zero, so that a sound does not begin with a jump.
float attack(float t, float seconds) {
    return t < seconds ? t / seconds : 1.f;
}
// Fades the last SECONDS of a window of length LEN to silence, so notes and loops end without a click.
float release(float t, float len, float seconds) {
    // With LEN 0.09 and SECONDS 0.02 the factor is 1 up to 0.07 s, 0.5 at 0.08 s and 0 at 0.09 s.
    return clamp01((len - t) / seconds);
}

// A crack of filtered noise over an 85 Hz thump; the thump decays more slowly and so forms the
// tail.
void shot(Context& c) {
    LowPass lp{0.35f};
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float burst = lp(c.noise.next()) * attack(t, 0.002f) * decay(t, 0.05f);
        float thump = std::sin(kTwoPi * 85.f * c.vary * t) * decay(t, 0.09f);
        c.out[i] = 0.8f * burst + 0.6f * thump;
    }
}

// The common body of explosion and thunder: TAU sets how long it rolls on, and CRACKLEUNTIL is the
// time in seconds after which no more sparks are added.
void rumble(Context& c, float tau, float crackleUntil) {
    LowPass lp{0.06f};
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float env = attack(t, 0.01f) * decay(t, tau);
        float body = lp(c.noise.next()) * 3.f;
        // The inner sine sways the phase by up to 2 radians three times a second, so the tone
        // wavers instead of droning. It outlasts the noise: at the end of an explosion (1.8 s, TAU
        // 0.45) it is still at about 7 %, which is why it alone gets a release below.
        float low = std::sin(kTwoPi * 45.f * c.vary * t + 2.f * std::sin(kTwoPi * 3.f * t)) * decay(t, tau * 1.5f);
        // Values above 0.995 are about one draw in 400, or some 55 sparks a second at 22050
        // samples per second. A second draw sets the height of each spark.
        float crackle = (t < crackleUntil && c.noise.next() > 0.995f) ? c.noise.next() : 0.f;
        c.out[i] = (0.9f * body + crackle) * env + 0.5f * low * release(t, c.t(c.out.size()), 0.05f);
    }
}
void explosion(Context& c) {
    rumble(c, 0.45f, 0.5f);
}
void thunder(Context& c) {
    rumble(c, 0.9f, 1.2f);
}

void click(Context& c) {
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        // The decay is down to about 0.1 % by the end of the 0.04 s clip, so no release is needed.
        c.out[i] = (std::sin(kTwoPi * 2200.f * c.vary * t) * 0.7f + c.noise.next() * 0.2f) * decay(t, 0.006f);
    }
}

// A clock's tick: a bright knock over a short woody body, lower and rounder than the UI click so the two
// never read as each other.
void tick(Context& c) {
    const float len = c.t(c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float knock = std::sin(kTwoPi * 1500.f * c.vary * t) * decay(t, 0.004f);
        float body = std::sin(kTwoPi * 620.f * c.vary * t) * decay(t, 0.018f);
        c.out[i] = (0.6f * knock + 0.5f * body) * release(t, len, 0.02f);
    }
}

void empty(Context& c) {
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float tick = std::sin(kTwoPi * 900.f * c.vary * t) * decay(t, 0.01f);
        // The second tap has its own clock starting 50 ms in, so its sine begins at zero and does
        // not jump.
        float t2 = t - 0.05f;
        float tock = t2 >= 0.f ? 0.5f * std::sin(kTwoPi * 1400.f * c.vary * t2) * decay(t2, 0.006f) : 0.f;
        c.out[i] = tick + tock;
    }
}

void reload(Context& c) {
    LowPass wide{0.5f}, narrow{0.08f};
    const float clicks[] = {0.02f, 0.45f};
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float n = c.noise.next();
        float band = wide(n) - narrow(n);  // the slide: noise with its lows and highs taken out
        // Half a sine wave from 0.05 s to 0.3 s: it is zero at both ends and full at 0.175 s, so
        // the slide swells and dies between the two metal clicks.
        float slide = (t > 0.05f && t < 0.3f) ? std::sin(kPi * (t - 0.05f) / 0.25f) : 0.f;
        float metal = 0.f;
        for (float at : clicks)
            if (t >= at)
                metal += (std::sin(kTwoPi * 1800.f * c.vary * (t - at)) + 0.6f * std::sin(kTwoPi * 2600.f * (t - at))) *
                         decay(t - at, 0.01f);
        c.out[i] = 0.6f * band * slide + 0.5f * metal;
    }
}

void hurt(Context& c) {
    float phase = 0.f;
    const float len = c.t(c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        // The pitch falls by equal ratios, from 380 Hz to 140 Hz with about 231 Hz at the halfway
        // point, and a 30 Hz tremble of 4 % lies on top.
        float f = 380.f * c.vary * std::pow(140.f / 380.f, t / len) * (1.f + 0.04f * std::sin(kTwoPi * 30.f * t));
        // The phase is summed step by step because the frequency keeps changing; computing it as
        // frequency times t would bend the glide away from f.
        phase += kTwoPi * f / static_cast<float>(c.rate);
        float voice = std::sin(phase) + 0.5f * std::sin(2.f * phase) + 0.25f * std::sin(3.f * phase);
        c.out[i] = voice * attack(t, 0.02f) * decay(t, 0.15f) * release(t, len, 0.03f);
    }
}

void splash(Context& c) {
    LowPass lp{0.2f};
    const float len = c.t(c.out.size());
    float bubbleAt[4];
    // The noise value of -1 to 1 maps to a start time between 0.1 s and 0.6 s, so the bubbles fall
    // at different places for different names.
    for (float& b : bubbleAt) b = 0.1f + 0.25f * (c.noise.next() + 1.f);
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float n = c.noise.next();
        // Subtracting the low-passed noise from the noise itself leaves the highs, which make the
        // hiss.
        float hiss = (n - lp(n)) * attack(t, 0.02f) * decay(t, 0.25f);
        float bubbles = 0.f;
        for (float at : bubbleAt) {
            // Because u also appears inside the frequency term, the pitch heard climbs at twice
            // that rate, from 600 Hz to 1200 Hz over a bubble's 0.06 s.
            float u = t - at;
            if (u >= 0.f && u < 0.06f)
                bubbles += std::sin(kTwoPi * (600.f + 5000.f * u) * c.vary * u) * decay(u, 0.02f);
        }
        c.out[i] = (hiss + 0.3f * bubbles) * release(t, len, 0.03f);
    }
}

// The hum repeats exactly: the base frequency makes whole cycles over the clip, and so does the throb.
void engineHum(Context& c) {
    const float len = c.t(c.out.size());
    // Over 2 s a vary of 1.03 asks for 113.3 cycles; rounding to 113 gives 56.5 Hz. The overtones
    // are whole multiples of this base and therefore close the loop as well.
    const float base = std::round(55.f * c.vary * len) / len;
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        float s = 0.f;
        for (int k = 1; k <= 6; ++k) s += std::sin(kTwoPi * base * static_cast<float>(k) * t) / static_cast<float>(k);
        c.out[i] = s * (1.f + 0.2f * std::sin(kTwoPi * 5.f * t));
    }
}

// Sixteen eighth notes over a slow bass; every note dies before its window ends, so the loop has no seam.
void music(Context& c) {
    // This recipe uses neither c.vary nor c.noise, so every name that leads to it gets the same
    // samples at a given rate.
    const float notes[] = {220.f,   261.63f, 329.63f, 440.f,   329.63f, 261.63f, 220.f,   196.f,
                           174.61f, 220.f,   261.63f, 349.23f, 329.63f, 293.66f, 246.94f, 196.f};
    const float bass[] = {110.f, 87.31f, 98.f, 82.41f};
    const float step = 0.25f;
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        // At t = 1.3 s this is note 5, 0.05 s into its window. The limit keeps the index inside
        // the table if rounding ever carries t / step to 16.
        int n = std::min(15, static_cast<int>(t / step));
        float tn = t - static_cast<float>(n) * step;
        float lead = (std::sin(kTwoPi * notes[n] * tn) + 0.3f * std::sin(kTwoPi * 2.f * notes[n] * tn)) *
                     attack(tn, 0.005f) * decay(tn, 0.12f) * release(tn, step, 0.01f);
        // The bass changes once a second, so each bass note lies under four notes of the lead.
        int b = std::min(3, static_cast<int>(t));
        float tb = t - static_cast<float>(b);
        float low = std::sin(kTwoPi * bass[b] * tb) * attack(tb, 0.02f) * decay(tb, 0.6f) * release(tb, 1.f, 0.02f);
        c.out[i] = 0.6f * lead + 0.4f * low;
    }
}

void footsteps(Context& c) {
    LowPass lp{0.1f};
    const float len = c.t(c.out.size());
    const float half = len / 2.f;
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        // The clip holds two steps, and the clock restarts at the middle for the second one. The
        // filtered noise runs on, so the two do not sound identical, and each is released to zero
        // before its half ends.
        float ts = t < half ? t : t - half;
        float thud = (lp(c.noise.next()) * 2.f + std::sin(kTwoPi * 70.f * c.vary * ts)) * decay(ts, 0.03f);
        c.out[i] = thud * release(ts, half, 0.01f);
    }
}

void generic(Context& c) {
    const float len = c.t(c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = c.t(i);
        c.out[i] = std::sin(kTwoPi * 660.f * c.vary * t) * attack(t, 0.005f) * decay(t, 0.06f) * release(t, len, 0.01f);
    }
}

struct Recipe {
    std::string_view name;
    float seconds;
    bool loopable;
    void (*make)(Context&);
};

// Each recipe that kKeywords points to needs a row here; without it synthesiseClip would return
// nothing for the names that lead to it.
constexpr Recipe kRecipes[] = {
    {"shot", 0.35f, false, shot},        {"explosion", 1.8f, false, explosion}, {"thunder", 3.f, false, thunder},
    {"click", 0.04f, false, click},      {"tick", 0.09f, false, tick},          {"empty", 0.1f, false, empty},
    {"reload", 0.7f, false, reload},     {"hurt", 0.45f, false, hurt},          {"splash", 0.9f, false, splash},
    {"engine", 2.f, true, engineHum},    {"music", 4.f, true, music},           {"loop", 4.f, true, music},
    {"footsteps", 1.f, true, footsteps}, {"generic", 0.2f, false, generic},
};

// First match wins: the footstep words come before "loop", so "walkloop" walks rather than plays music.
constexpr std::pair<std::string_view, std::string_view> kKeywords[] = {
    {"walk", "footsteps"},   {"run", "footsteps"},   {"step", "footsteps"}, {"foot", "footsteps"},
    {"crouch", "footsteps"}, {"climb", "footsteps"}, {"land", "footsteps"}, {"jump", "footsteps"},
    {"thunder", "thunder"},  {"explo", "explosion"}, {"bomb", "explosion"}, {"blast", "explosion"},
    {"boom", "explosion"},   {"reload", "reload"},   {"empty", "empty"},    {"dry", "empty"},
    {"hurt", "hurt"},        {"pain", "hurt"},       {"splash", "splash"},  {"water", "splash"},
    {"engine", "engine"},    {"motor", "engine"},    {"hum", "engine"},     {"jet", "engine"},
    {"plane", "engine"},     {"tank", "engine"},     {"shot", "shot"},      {"fire", "shot"},
    {"gun", "shot"},         {"rocket", "shot"},     {"launch", "shot"},    {"music", "music"},
    {"song", "music"},       {"theme", "music"},     {"menu", "music"},     {"loop", "music"},
    {"click", "click"},      {"switch", "click"},    {"button", "click"},   {"select", "click"},
    {"ready", "click"},      {"ui", "click"},        {"tick", "tick"},
};

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

std::vector<std::string_view> clipRecipeNames() {
    std::vector<std::string_view> out;
    for (const Recipe& r : kRecipes) out.push_back(r.name);
    return out;
}

// Keywords are tried in table order, not by their place in the name: "Tank_Fire" becomes
// "tank_fire" and gives "engine", because "tank" is listed before "fire". The returned view points
// into the static tables, so it stays valid after CLIPNAME is gone.
std::string_view clipRecipeFor(std::string_view clipName) {
    if (const Recipe* r = findRecipe(clipName)) return r->name;
    std::string lower(clipName);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (const Recipe* r = findRecipe(lower)) return r->name;
    for (auto& [word, recipe] : kKeywords)
        if (lower.find(word) != std::string::npos) return recipe;
    return {};
}

std::optional<AudioClip> synthesiseClip(std::string_view name, int32_t sampleRate) {
    // A name without a match comes back as an empty view, which no recipe carries, so the lookup
    // gives null and the caller gets no clip.
    const Recipe* recipe = findRecipe(clipRecipeFor(name));
    if (!recipe || sampleRate <= 0) return std::nullopt;
    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = sampleRate;
    clip.loopable = recipe->loopable;
    // Rounding keeps a product that lands just under a whole number from losing a sample.
    clip.samples.assign(static_cast<size_t>(std::lround(recipe->seconds * static_cast<float>(sampleRate))), 0.f);
    // One hash serves both the noise and the pitch: a remainder of 0 gives a vary of 0.95, 500
    // gives 1 and 1000 gives 1.05.
    const uint32_t seed = hashName(name);
    // The exact recipe name keeps its reference sound; variants are spread over ±5 % of pitch.
    const float vary = name == recipe->name ? 1.f : 0.95f + 0.1f * static_cast<float>(seed % 1001u) / 1000.f;
    Context c{sampleRate, Noise(seed), vary, clip.samples};
    recipe->make(c);
    // Because of this scaling, the levels inside a recipe matter only relative to each other: a
    // peak of 1.8 is halved to 0.9. A buffer that is all zero or has no samples is left as it is,
    // which avoids dividing by zero.
    float peak = 0.f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    if (peak > 0.f)
        for (float& s : clip.samples) s *= kPeak / peak;
    return clip;
}

}  // namespace engine
