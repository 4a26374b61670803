// Times behaviours' hooks while profiling is on (the --profile option) and logs the slowest once a second, by
// type, hook and the object of the slowest single call, so a slow behaviour is found by name. A hook's time
// includes the hooks it set off (an onFrame that enables another behaviour pays for its onEnable).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {

class Behaviour;
struct TypeInfo;

class HookProfiler {
public:
    /// A clock in nanoseconds; the default is the steady wall clock.
    using Clock = int64_t (*)();

    explicit HookProfiler(Clock clock = nullptr);

    /// The clock's time now.
    int64_t now() const { return clock_(); }
    /// Adds one call of HOOK on B that took NANOSECONDS.
    void record(const Behaviour& b, const char* hook, int64_t nanoseconds);
    /// Counts a frame; once a second has passed since the last report, logs this one and starts the next.
    void endFrame();

    /// One hook of one type over the current second.
    struct Line {
        std::string type;
        std::string hook;
        int64_t total = 0;  // nanoseconds
        int64_t worst = 0;  // the slowest single call
        uint32_t calls = 0;
        std::string worstObject;  // the path of that call's object, while it lives
    };
    /// The hooks measured since the last report, slowest in total first.
    std::vector<Line> slowest() const;
    /// Logs the slowest hooks measured since the last report and starts a new second.
    void report();

private:
    struct Entry {
        const TypeInfo* type;
        const char* hook;
        int64_t total = 0;
        int64_t worst = 0;
        uint32_t calls = 0;
        Ref<Behaviour> worstBehaviour;
    };
    Clock clock_;
    std::vector<Entry> entries_;
    int64_t since_;
    uint32_t frames_ = 0;
};

}  // namespace engine
