/*
 * Files timer entries into the heap that runDue() drains, and scans that heap to tell whether a
 * call is still pending.
 */
#include "engine/scene/timers.h"

namespace engine {

void TimerQueue::push(TimerEntry entry) {
    entry.sequence = nextSequence_++;
    heap_.push_back(entry);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

bool TimerQueue::hasCall(const Object& owner, const MethodInfo* method, uint32_t epoch) const {
    for (const TimerEntry& e : heap_) {
        if (e.kind != TimerEntry::Kind::Call || e.epoch != epoch) continue;
        // The generation is compared too, so an entry for an earlier object in the slot does not
        // match.
        if (e.target.slotId() != owner.slot() || e.target.generationId() != owner.generation()) continue;
        if (!method || e.method == method) return true;
    }
    return false;
}

}  // namespace engine
