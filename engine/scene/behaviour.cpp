/*
 * Runs the parts of a behaviour that outlast a single call: its enabled state, its delayed calls
 * and its routines. A started routine is listed in routines_ and resumed at once; when it waits,
 * WaitSeconds or NextFrame hands the engine its owner and id, and resumeRoutine continues a
 * routine by that id. Delayed calls go to the engine's timers and are cancelled by epoch. Methods
 * named by text are found through type_, so a behaviour without a registered type has none.
 */
#include "engine/scene/behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {

[[noreturn]] void emptyHandleUsed(const char* typeName) {
    // Handles pass the compiler's mangled name; the log should read as C++.
    int status = 0;
    // __cxa_demangle returns memory from malloc, which the caller has to release with free; hence
    // the deleter.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                         &std::free);
    const std::string name = status == 0 && readable ? readable.get() : typeName;
    log::error("an empty handle to {} was used", name);
    throw EmptyHandleError("empty handle to " + name);
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to get at what(). A std::exception ends here, so the routine goes on to
        // its final suspend and resumeRoutine can drop its entry like that of a finished one.
        throw;
    } catch (const std::exception& e) {
        log::error("routine of {} stopped: {}", owner ? owner->debugName() : "?", e.what());
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Behaviour* owner = h.promise().owner;
    Engine& engine = owner->engine();
    TimerEntry e;
    e.due = engine.time().time() + (seconds > 0.f ? seconds : 0.f);
    e.kind = TimerEntry::Kind::Routine;
    e.target = Ref<Object>(owner);
    // The timer carries the id, not the coroutine handle: if the routine is stopped during the
    // wait, resumeRoutine finds no entry and does nothing.
    e.routine = h.promise().id;
    engine.timers().push(e);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Behaviour* owner = h.promise().owner;
    Engine& engine = owner->engine();
    engine.scheduleNextFrame(*owner, h.promise().id);
}

Behaviour::~Behaviour() {
    // Leaves the engine's hook lists first, so that they hold no pointer to a destroyed behaviour.
    if (listedIn_) listedIn_->unlist(*this);
    destroyRoutines();
}

Ref<SceneObject> Behaviour::objectRef() const {
    return Ref<SceneObject>(object_);
}
Engine& Behaviour::engine() const {
    return object_->engine();
}
Time& Behaviour::time() const {
    return engine().time();
}

std::string_view Behaviour::debugName() const {
    return object_ ? object_->name() : std::string_view("behaviour");
}

void Behaviour::hookUnused(HookList list, uint8_t hook) {
    // Clears one bit: with hooks_ at 7, dropping the physics hook (2) leaves 5. An override that
    // calls its base version lands here too and is taken off the list.
    hooks_ &= static_cast<uint8_t>(~hook);
    if (listedIn_) listedIn_->unlist(*this, list);
}

void Behaviour::refreshActive() {
    activeAndEnabled_ = enabled_ && object_ && object_->activeInHierarchy();
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshActive();
    if (!object_ || !object_->activeInHierarchy() || removing_) return;
    Engine& e = engine();
    // enabledCalled_ pairs the hooks: onDisable runs only after an onEnable, and neither runs
    // twice in a row from here.
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        e.guarded(*this, "onEnable", [&] { onEnable(); });
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        e.guarded(*this, "onDisable", [&] { onDisable(); });
    }
}

void Behaviour::invoke(std::string_view method, float delay) {
    invokeRepeating(method, delay, 0.f);
}

void Behaviour::invokeRepeating(std::string_view method, float delay, float interval) {
    // Looked up now rather than when the timer is due, so a wrong name is reported at the call
    // that gave it. An interval of 0, which invoke passes, means a single call.
    const MethodInfo* m = type_ ? type_->method(method) : nullptr;
    if (!m) {
        log::error("{}: no method {} to call later", debugName(), method);
        return;
    }
    if (!m->argType.empty()) {
        log::error("{}: method {} takes an argument and cannot be called later", debugName(), method);
        return;
    }
    if (interval < 0.f) {
        log::error("{}: repeating call of {} with a negative interval", debugName(), method);
        return;
    }
    TimerEntry e;
    e.due = time().time() + (delay > 0.f ? delay : 0.f);
    e.kind = TimerEntry::Kind::Call;
    e.target = Ref<Object>(this);
    e.method = m;
    e.epoch = cancelEpoch_;
    e.interval = interval;
    engine().timers().push(e);
}

// Nothing is taken out of the timers: an entry keeps the epoch it was made with, so once the epoch
// goes from 3 to 4, entries marked 3 are out of date.
void Behaviour::cancelDelayedCalls() {
    ++cancelEpoch_;
}

bool Behaviour::isInvoking(std::string_view method) const {
    const MethodInfo* m = nullptr;
    if (!method.empty()) {
        m = type_ ? type_->method(method) : nullptr;
        // A null m would ask for any call at all, so an unknown name has to be answered here.
        if (!m) return false;
    }
    return engine().timers().hasCall(*this, m, cancelEpoch_);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    return startRoutineNamed(std::move(routine), {});
}

RoutineId Behaviour::startRoutine(std::string_view method, const Value& arg) {
    const MethodInfo* m = type_ ? type_->method(method) : nullptr;
    if (!m || !m->returnsRoutine) {
        log::error("{}: no routine {} to start", debugName(), method);
        return 0;
    }
    bool ok = true;
    auto r = m->call(type_->self(this), arg, Value{}, ok);
    if (!ok || !r) return 0;
    return startRoutineNamed(std::move(*r), std::string(method));
}

RoutineId Behaviour::startRoutineNamed(Routine routine, std::string method) {
    if (!routine.valid()) return 0;
    if (!object_ || !object_->activeInHierarchy() || removing_) {
        log::error("{}: a routine cannot start while the object is inactive", debugName());
        return 0;
    }
    Routine::Handle h = routine.release();
    RoutineId id = ++lastRoutineId_;
    // Both must be set before the first resume, since a wait reads them from the promise.
    h.promise().owner = this;
    h.promise().id = id;
    routines_.push_back({id, h, std::move(method)});
    resumeRoutine(id);
    // The id may already be out of date: a routine that never waited has finished and left the
    // list.
    return id;
}

Behaviour::RunningRoutine* Behaviour::findRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) return &r;
    return nullptr;
}

void Behaviour::resumeRoutine(RoutineId id) {
    RunningRoutine* r = findRoutine(id);
    // The running test keeps a routine from being resumed from within itself, which a coroutine
    // does not allow.
    if (!r || r->cancelled || r->running) return;
    r->running = true;
    Routine::Handle h = r->handle;
    h.resume();
    r = findRoutine(id);  // the routine may have started others: the list may have moved
    r->running = false;
    if (h.done() || r->cancelled) {
        h.destroy();
        routines_.erase(routines_.begin() + (r - routines_.data()));
    }
}

void Behaviour::stopRoutine(RoutineId id) {
    RunningRoutine* r = findRoutine(id);
    if (!r) return;
    if (r->running) {
        r->cancelled = true;  // it is on the stack now: destroyed when it next suspends
        return;
    }
    r->handle.destroy();
    routines_.erase(routines_.begin() + (r - routines_.data()));
}

void Behaviour::stopRoutine(std::string_view method) {
    stopRoutines(&method);
}

void Behaviour::stopAllRoutines() {
    stopRoutines(nullptr);
}

// From the back, so that erasing the routine just stopped moves none still to be visited; one started
// meanwhile lands past the walk.
void Behaviour::stopRoutines(const std::string_view* method) {
    for (size_t i = routines_.size(); i-- > 0;) {
        if (i >= routines_.size()) continue;
        if (!method || routines_[i].method == *method) stopRoutine(routines_[i].id);
    }
}

void Behaviour::destroyRoutines() {
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
}

bool Behaviour::call(std::string_view method, const Value& arg, const Value& second) {
    const MethodInfo* m = type_ ? type_->method(method) : nullptr;
    if (!m) {
        log::error("{}: no method {}", debugName(), method);
        return false;
    }
    bool ok = true;
    std::optional<Routine> r;
    engine().guarded(*this, m->name.c_str(), [&] { r = m->call(type_->self(this), arg, second, ok); });
    // Calling the method only makes the routine. It is started here under the method's name, so
    // that stopRoutine(method) can find it.
    if (ok && r) startRoutineNamed(std::move(*r), std::string(method));
    return ok;
}

}  // namespace engine
