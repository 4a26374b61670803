/*
 * Adds up the time of hooks by type and hook name and logs those with the largest totals. Calls
 * enter through record; endFrame counts frames and triggers report once a second has passed;
 * report prints the head of what slowest returns and then zeroes the entries. Times stay in
 * nanoseconds until they are printed.
 */
#include "engine/scene/hook_profiler.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/log.h"
#include "engine/scene/behaviour.h"

namespace engine {
namespace {

constexpr int64_t kSecond = 1'000'000'000;
constexpr size_t kLinesPerReport = 5;

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double milliseconds(int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

}  // namespace

// since_ reads the clock through clock_, so clock_ must stay declared before it in the class.
HookProfiler::HookProfiler(Clock clock) : clock_(clock ? clock : &steadyNanoseconds), since_(clock_()) {}

void HookProfiler::record(const Behaviour& b, const char* hook, int64_t nanoseconds) {
    const TypeInfo* type = b.type();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // The pointer test is a shortcut; strcmp joins equal names held at different addresses.
        // The entry keeps the pointer, so the text must outlive it.
        return e.type == type && (e.hook == hook || std::strcmp(e.hook, hook) == 0);
    });
    if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{type, hook});
    it->total += nanoseconds;
    ++it->calls;
    // With >= even a first call of 0 ns sets the behaviour, and of equal times the latest wins.
    if (nanoseconds >= it->worst) {
        it->worst = nanoseconds;
        it->worstBehaviour = Ref<Behaviour>(const_cast<Behaviour*>(&b));
    }
}

std::vector<HookProfiler::Line> HookProfiler::slowest() const {
    std::vector<Line> lines;
    for (const Entry& e : entries_) {
        // Entries kept from an earlier second may have had no calls in this one.
        if (e.calls == 0) continue;
        Line l;
        l.type = e.type ? e.type->name : "behaviour";
        l.hook = e.hook;
        l.total = e.total;
        l.worst = e.worst;
        l.calls = e.calls;
        // The handle is weak: if the behaviour is gone the path stays empty, and report prints
        // "(gone)".
        if (Behaviour* b = e.worstBehaviour.get()) l.worstObject = b->object().path();
        lines.push_back(std::move(l));
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.total > b.total; });
    return lines;
}

void HookProfiler::endFrame() {
    ++frames_;
    // Tested only at frame ends, so a period can run over: frames of 0.4 s report after 1.2 s.
    if (now() - since_ >= kSecond) report();
}

void HookProfiler::report() {
    const int64_t at = now();
    const std::vector<Line> lines = slowest();
    log::info("profile: {} frames in {:.2f} s; the slowest hooks:", frames_,
              static_cast<double>(at - since_) / static_cast<double>(kSecond));
    for (size_t i = 0; i < lines.size() && i < kLinesPerReport; ++i) {
        const Line& l = lines[i];
        log::info("profile:   {}.{} {:.3f} ms in {} calls, the slowest {:.3f} ms on {}", l.type, l.hook,
                  milliseconds(l.total), l.calls, milliseconds(l.worst),
                  l.worstObject.empty() ? std::string("(gone)") : l.worstObject);
    }
    // Entries stay for the next second, so a steady run stops growing the list.
    for (Entry& e : entries_) e = Entry{e.type, e.hook};
    // Uses the time read at the start, so the time spent logging counts towards the next period.
    since_ = at;
    frames_ = 0;
}

}  // namespace engine
