// The scheduler: a world's timed sequences and delayed self-calls.
//
// The world runs its passes at fixed points of the frame (see world.h):
// sequences waiting for a physics step inside each step, then next-frame,
// timed and condition waits followed by due delayed calls after update, then
// end-of-frame waits. Components reach it through Component::start_sequence,
// invoke_later and their siblings.
//
// Everything here is owned by one scheduler: which sequence is running (so
// that one may stop itself) is its state, not the process's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace afus {

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- timed sequences
    // Runs `sequence` at once up to its first wait. The owner must be live and
    // active (the caller checks); it stops when the owner goes.
    SequenceHandle start(Component& owner, Sequence sequence);
    // A sequence stopping itself ends when it next suspends.
    void stop(SequenceHandle handle);
    void stop_all_of(Handle owner);
    bool is_running(SequenceHandle handle) const;
    // Resumes the sequences waiting for `pass` that are due (PhysicsStep,
    // EndOfFrame, or NextFrame for every frame-timed wait).
    void resume_due(WaitKind pass);

    // ---- delayed self-calls by method name
    void call_later(Handle owner, std::string_view method, float delay_seconds);
    void cancel_call(Handle owner, std::string_view method);
    void cancel_all_calls(Handle owner);
    bool is_call_pending(Handle owner, std::string_view method) const;
    // Calls that are due, once each; their owners' missing methods are logged.
    void run_due_calls();

    // Drops everything owned by `owner` (it is being destroyed).
    void forget(Handle owner);
    // Drops everything (scene unload).
    void clear();
    // Frees finished entries (once per frame).
    void compact();

private:
    struct Entry {
        Sequence::Handle coroutine;
        Handle owner;
        std::uint32_t id = 0;
    };
    struct DelayedCall {
        Handle owner;
        std::string method;
        double due = 0;                 // scaled seconds
        std::uint64_t after_frame = 0;  // never in the frame that asked
    };
    void resume(std::size_t index);
    bool due(const Sequence::promise_type& p, WaitKind pass) const;

    const Time& time_;
    std::vector<Entry> sequences_;
    bool dirty_ = false;
    std::uint32_t next_id_ = 1;
    std::uint32_t running_ = 0;  // id of the sequence being resumed, 0 outside
    bool running_stop_requested_ = false;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> due_calls_;  // reused, so that a pass allocates nothing in steady state
};

}  // namespace afus
