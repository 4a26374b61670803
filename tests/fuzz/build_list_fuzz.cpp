// Feeds arbitrary bytes to the build-list reader: a list of scene names or one error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::log::setLevel("off"), true);
    (void)quiet;
    engine::Engine engine;
    engine::ContentLibrary content(engine, "/nonexistent-fuzz-content");
    const bool ok = content.loadBuildListFromText(std::string(reinterpret_cast<const char*>(data), size), "build.json");
    if (ok != content.errors().empty()) __builtin_trap();  // a refusal always says why, a success says nothing
    if (!ok && content.errors().size() != 1) __builtin_trap();
    return 0;
}
