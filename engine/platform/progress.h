// The store the game reads and writes. The app points it at the player's file; until then (and in tests
// that set none) it is an in-memory store that never touches the disk.
#pragma once
#include "engine/platform/progress_store.h"

namespace engine {

/// The game's progress store.
ProgressStore& progress();
/// Makes STORE the game's progress store (null: back to the in-memory one); the caller keeps it alive.
void setProgress(ProgressStore* store);

}  // namespace engine
