#include "engine/core/interned.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::mutex lock;  // one engine runs on one thread, but two engines may run on two
    std::unordered_set<std::string, Hash, std::equal_to<>> texts;
};

// Never destroyed: objects that outlive static destruction may still be named.
Table& table() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

const std::string& intern(std::string_view text) {
    Table& t = table();
    std::lock_guard<std::mutex> held(t.lock);
    auto it = t.texts.find(text);
    if (it == t.texts.end()) it = t.texts.emplace(text).first;
    return *it;
}

}  // namespace engine
