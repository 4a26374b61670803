// Waiting routines: C++20 coroutines owned by a behaviour. `co_await wait(0.5f)` waits scaled seconds,
// `co_await nextFrame()` waits one frame. They stop for good when their object becomes inactive.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/block_pool.h"

namespace engine {

class Behaviour;

class Routine {
public:
    struct promise_type {
        Behaviour* owner = nullptr;  // set when the routine is started
        uint64_t id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routines start and end all through play: their frames are recycled rather than taken from the heap.
        static void* operator new(size_t size) { return pool::allocate(size); }
        static void operator delete(void* frame, size_t size) noexcept { pool::release(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// True when this holds a routine that has not been started.
    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the owner behaviour takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Awaitable: resumes the routine after SECONDS of scaled time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Awaitable: resumes the routine in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits SECONDS of scaled time (time scale 0 holds it).
inline WaitSeconds wait(float seconds) {
    return WaitSeconds{seconds};
}
/// Waits until the next frame.
inline NextFrame nextFrame() {
    return NextFrame{};
}

}  // namespace engine
