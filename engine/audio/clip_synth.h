// Built-in sound recipes: every clip the game names is made from noise bursts, tones and chirps under
// envelopes, so no binary asset is needed. The same name always gives the same samples.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// The built-in recipe names, in table order.
std::vector<std::string_view> clipRecipeNames();
/// The recipe a clip name resolves to: the name itself when it is a recipe, else the first recipe whose
/// keyword the name contains ("explosion2" → "explosion", "walkloop" → "footsteps"); empty when none fits.
std::string_view clipRecipeFor(std::string_view clipName);
/// Synthesises the clip NAME at SAMPLERATE from the recipe it resolves to, or nothing when none fits.
/// Names that resolve to the same recipe differ slightly (pitch and noise are seeded by the full name).
std::optional<AudioClip> synthesiseClip(std::string_view name, int32_t sampleRate);

}  // namespace engine
