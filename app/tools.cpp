/*
 * Two command-line tools that each build a GameHost on a memory store, print their findings and
 * return an exit code. One checks the game's content, the other lists the types and enums in the
 * engine's registry.
 */
#include "app/tools.h"

#include <cstdio>

#include "app/chapter_builder.h"
#include "app/game_host.h"

namespace app {

int checkContent() {
    HostOptions opts;
    opts.memoryStore = true;
    GameHost host(opts);
    // Material errors start the list and scene errors are appended, so both print in the same
    // form.
    std::vector<engine::ContentError> errors = host.materialErrors();
    auto sceneErrors = host.content().checkAll();
    errors.insert(errors.end(), sceneErrors.begin(), sceneErrors.end());
    for (auto& e : errors) std::printf("%s\n", e.text().c_str());
    // A mode scene expanded from a level table must be what the table makes now.
    const auto stale = staleChapterFiles(host.content().root());
    for (auto& s : stale) std::printf("%s\n", s.c_str());
    // Stale files count as errors: two content errors and one stale file print "3 errors" and
    // return 1.
    const size_t total = errors.size() + stale.size();
    std::printf("%s: %zu error%s\n", host.content().root().string().c_str(), total, total == 1 ? "" : "s");
    return total == 0 ? 0 : 1;
}

namespace {
// Prints one type with its fields and methods; only the first base is shown, and a type that is
// not a behaviour is marked as a record.
void describe(const engine::TypeInfo& t) {
    std::printf("%s%s", t.name.c_str(), t.isBehaviour ? "" : " (record)");
    if (!t.bases.empty()) std::printf(" : %s", t.bases.front().c_str());
    std::printf("\n");
    for (auto& f : t.fields) std::printf("  field  %-24s %s\n", f.name.c_str(), f.ops->typeName().c_str());
    // Empty argument types print as nothing, so a method without arguments ends in "()", and the
    // comma appears only with a second argument.
    for (auto& m : t.methods)
        std::printf("  method %s(%s%s%s)%s\n", m.name.c_str(), m.argType.c_str(), m.secondArgType.empty() ? "" : ", ",
                    m.secondArgType.c_str(), m.returnsRoutine ? " routine" : "");
}
}  // namespace

int describeTypes(const std::string& type) {
    HostOptions opts;
    opts.memoryStore = true;
    GameHost host(opts);
    auto& registry = host.engine().registry();
    // A named type prints alone, and an unknown one goes to stderr with exit code 1. Enums appear
    // only in the full listing, which an empty name asks for.
    if (!type.empty()) {
        const engine::TypeInfo* t = registry.find(type);
        if (!t) {
            std::fprintf(stderr, "firingpoint: no registered type %s\n", type.c_str());
            return 1;
        }
        describe(*t);
        return 0;
    }
    for (const engine::TypeInfo* t : registry.types()) describe(*t);
    for (const engine::EnumInfo* e : registry.enums()) {
        std::printf("%s (enum)\n", e->name.c_str());
        for (auto& [name, v] : e->members) std::printf("  %s = %d\n", name.c_str(), v);
    }
    return 0;
}

}  // namespace app
