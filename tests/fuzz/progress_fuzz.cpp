// Feeds arbitrary bytes to the progress store as its file, its backup or both: loading must end in a decision,
// and whatever was loaded, the next save must load back exactly.
//
// The first byte picks what the rest is: the main file, the backup, or (split at the middle) both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/progress_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::log::setLevel("off"), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string path = "data/progress.json";
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::MemoryFileSystem fs;
    switch (data[0] % 3) {
        case 0:
            fs.setFile(path, rest);
            break;
        case 1:
            fs.setFile(path + ".bak", rest);
            break;
        default:
            fs.setFile(path, rest.substr(0, rest.size() / 2));
            fs.setFile(path + ".bak", rest.substr(rest.size() / 2));
            break;
    }
    std::map<std::string, int32_t> saved;
    {
        engine::ProgressStore store(path, fs);
        store.load();
        store.set("FuzzKey", static_cast<int32_t>(size));
        saved = store.values();
        if (!store.flush() || !store.saving()) __builtin_trap();  // the in-memory disk never fails
    }
    engine::ProgressStore again(path, fs);
    if (!again.load() || again.values() != saved) __builtin_trap();  // a save that does not load back is lost
    return 0;
}
