// Timed sequences: C++20 coroutines owned by a component.
//
//     Sequence CameraShake::shake() {
//         co_await wait_seconds(0.01f);   // scaled time; a zero wait resumes next frame
//         snap();
//     }
//     start_sequence(shake());            // runs at once up to its first wait
//
// A sequence stops when its object is deactivated or destroyed, when its
// component stops all its sequences, or through its SequenceHandle.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace afus {

struct Time;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, PhysicsStep, Condition, Sequence };

class Sequence {
public:
    struct promise_type {
        const Time* time = nullptr;      // the owning world's clocks, set when the sequence starts
        WaitKind wait = WaitKind::None;
        double resume_at = 0;           // scaled or real seconds, by wait kind
        std::uint64_t after_frame = 0;   // resume no earlier than the frame after this one
        std::uint64_t after_step = 0;    // physics steps
        std::function<bool()> condition;
        std::uint32_t waiting_for = 0;   // sequence id

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    // The scheduler takes ownership of the coroutine frame.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Identifies a running sequence; stale ids do nothing.
struct SequenceHandle {
    std::uint32_t id = 0;
    bool valid() const { return id != 0; }
};

// ---- awaitables
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    std::uint32_t sequence_id = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Scaled seconds (frozen at time scale 0); zero resumes on the next frame.
inline WaitAwaiter wait_seconds(float seconds) { return {WaitKind::ScaledSeconds, seconds}; }
// Real seconds, unaffected by the time scale.
inline WaitAwaiter wait_real_seconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter next_physics_step() { return {WaitKind::PhysicsStep}; }
// Checked once per frame, in the sequence pass.
inline WaitAwaiter wait_until(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, std::move(condition)};
}
inline WaitAwaiter wait_while(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, [c = std::move(condition)] { return !c(); }};
}
// Until another sequence has ended (or been stopped).
inline WaitAwaiter wait_for(SequenceHandle other) { return {WaitKind::Sequence, 0, {}, other.id}; }

}  // namespace afus
