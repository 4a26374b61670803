/*
 * Hands out the store last set, or an in-memory one built on first use.
 */
#include "engine/platform/progress.h"

namespace engine {
namespace {
ProgressStore& memoryStore() {
    // Declared before the store so that it outlives it: the store's destructor may still flush
    // through it.
    static MemoryFileSystem fs;
    static ProgressStore store("memory/progress.json", fs);
    return store;
}
ProgressStore* current = nullptr;
}  // namespace

ProgressStore& progress() {
    return current ? *current : memoryStore();
}

void setProgress(ProgressStore* store) {
    current = store;
}

}  // namespace engine
