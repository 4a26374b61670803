#include "engine/audio/register_audio_types.h"

#include "engine/audio/audio_source.h"

namespace engine {

// The Audio service and the clip library are found through the engine; only the source is scene data.
void registerAudioTypes(Registry& registry) {
    registry.add<AudioSource>("AudioSource");
}

}  // namespace engine
