/*
 * Advances coroutines and named method calls against the clocks in time_. start() takes over a
 * coroutine frame and runs it to its first co_await, where await_suspend() writes the wait into
 * the promise; resume_due() later reads it back through due() and resumes what is ready. Stopping
 * or finishing a sequence destroys its frame but leaves a blank entry in sequences_, so that
 * indexes hold during a pass, until compact() erases it. Delayed calls wait in calls_ until
 * run_due_calls() takes them out.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace afus {

// ---------------------------------------------------------------- awaitables

void Sequence::promise_type::unhandled_exception() {
    // Rethrows to recover the exception's type for the log. Nothing leaves this handler, so the
    // coroutine goes on to its final suspend point, done() turns true and Scheduler::resume()
    // retires it like one that returned.
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string("timed sequence stopped by an error: ") + e.what());
    } catch (...) {
        log_error("timed sequence stopped by an unknown error");
    }
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    Sequence::promise_type& p = h.promise();
    AFUS_ASSERT(p.time);  // only the scheduler resumes a sequence
    const Time& t = *p.time;
    p.wait = kind;
    // due() compares against these counts to hold a frame-timed wait back to a later frame. At
    // frame 10 and time 2.0, wait_seconds(0.5f) gives resume_at 2.5, while a zero wait gives 2.0
    // and is due from frame 11.
    p.after_frame = t.frame_count;
    p.after_step = t.physics_step_count;
    if (kind == WaitKind::ScaledSeconds) p.resume_at = t.time + seconds;
    if (kind == WaitKind::RealSeconds) p.resume_at = t.unscaled_time + seconds;
    // Assigned for every kind, so a plain wait also drops the previous wait's condition and its
    // captures.
    p.condition = std::move(condition);
    p.waiting_for = sequence_id;
}

// ---------------------------------------------------------------- sequences

Scheduler::~Scheduler() { clear(); }

SequenceHandle Scheduler::start(Component& owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return {};
    // await_suspend() reads the clocks through this pointer, so it must be set before the first
    // resume.
    h.promise().time = &time_;
    std::uint32_t id = next_id_++;
    sequences_.push_back({h, owner.handle(), id});
    resume(sequences_.size() - 1);
    return {id};
}

void Scheduler::resume(std::size_t index) {
    // Copied out of the entry, because a nested start() may move the vector's storage during the
    // resume.
    Sequence::Handle h = sequences_[index].coroutine;
    std::uint32_t id = sequences_[index].id;
    // A sequence may start another one, which runs at once: keep the outer state.
    std::uint32_t outer = running_;
    bool outer_stop = running_stop_requested_;
    running_ = id;
    running_stop_requested_ = false;
    h.resume();
    bool stop = running_stop_requested_ || h.done();
    running_ = outer;
    running_stop_requested_ = outer_stop;
    if (stop) {
        // The vector may have grown during the resume: find the entry again.
        for (auto& e : sequences_)
            if (e.id == id) {
                // Blanked before the frame is destroyed, so that destructors of its locals find
                // this id no longer running.
                e.coroutine = {};
                break;
            }
        h.destroy();
        dirty_ = true;
    }
}

bool Scheduler::is_running(SequenceHandle handle) const {
    if (!handle.valid()) return false;
    for (const auto& e : sequences_)
        if (e.id == handle.id && e.coroutine) return true;
    return false;
}

bool Scheduler::due(const Sequence::promise_type& p, WaitKind pass) const {
    switch (pass) {
        case WaitKind::PhysicsStep: return p.wait == WaitKind::PhysicsStep && time_.physics_step_count > p.after_step;
        // No frame check: a wait begun earlier in the frame ends in this pass, and one begun
        // inside the pass holds until the next, because resume_due() visits an entry once.
        case WaitKind::EndOfFrame: return p.wait == WaitKind::EndOfFrame;
        default: break;
    }
    if (time_.frame_count <= p.after_frame) return false;
    switch (p.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return time_.time >= p.resume_at;
        case WaitKind::RealSeconds: return time_.unscaled_time >= p.resume_at;
        case WaitKind::Condition: return !p.condition || p.condition();
        // Id 0 or an unknown id counts as not running, so such a wait ends on the next frame.
        case WaitKind::Sequence: return !is_running({p.waiting_for});
        default: return false;
    }
}

void Scheduler::resume_due(WaitKind pass) {
    // Only the sequences that existed when the pass began; ones started during
    // it ran up to their first wait already.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = sequences_[i];
        if (!e.coroutine) continue;
        Component* owner = HandleTable::resolve_component(e.owner);
        // Tested before due(), so an inactive owner ends its sequences instead of pausing them.
        if (!owner || owner->is_destroyed() || !owner->object().active_in_hierarchy()) {
            e.coroutine.destroy();
            e.coroutine = {};
            dirty_ = true;
            continue;
        }
        if (due(e.coroutine.promise(), pass)) resume(i);
    }
}

void Scheduler::stop(SequenceHandle h) {
    if (!h.valid()) return;
    for (auto& e : sequences_)
        if (e.id == h.id && e.coroutine) {
            if (e.id == running_) {
                running_stop_requested_ = true;  // destroyed once it suspends
            } else {
                e.coroutine.destroy();
                e.coroutine = {};
                dirty_ = true;
            }
            return;
        }
}

void Scheduler::stop_all_of(Handle owner) {
    for (std::size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].owner == owner && sequences_[i].coroutine) stop({sequences_[i].id});
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::call_later(Handle owner, std::string_view method, float delay_seconds) {
    // Repeated requests are not merged: asking twice for one method runs it twice, and
    // cancel_call() removes both.
    calls_.push_back({owner, std::string(method), time_.time + delay_seconds, time_.frame_count});
}

void Scheduler::cancel_call(Handle owner, std::string_view method) {
    std::erase_if(calls_, [&](const DelayedCall& d) { return d.owner == owner && d.method == method; });
}

void Scheduler::cancel_all_calls(Handle owner) {
    std::erase_if(calls_, [&](const DelayedCall& d) { return d.owner == owner; });
}

bool Scheduler::is_call_pending(Handle owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& d) { return d.owner == owner && d.method == method; });
}

void Scheduler::run_due_calls() {
    if (calls_.empty()) return;
    // Taken out first: a call may schedule or cancel others.
    due_calls_.clear();
    // Compacts in place and keeps the order. With A, B, C and only B due, A stays, B moves to
    // due_calls_, C moves to slot 1 and the resize leaves two.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        DelayedCall& d = calls_[i];
        if (time_.frame_count > d.after_frame && time_.time >= d.due) due_calls_.push_back(std::move(d));
        else if (kept++ != i) calls_[kept - 1] = std::move(d);
    }
    calls_.resize(kept);
    for (const DelayedCall& d : due_calls_) {
        // Resolved just before each call, since an earlier one may have destroyed the owner. Being
        // inactive does not hold a call back, unlike a sequence.
        Component* c = HandleTable::resolve_component(d.owner);
        if (!c || c->is_destroyed()) continue;
        if (!c->call_method(d.method))
            log_warning("delayed call: " + c->type().name + " on \"" + c->object().name() + "\" has no method \"" +
                        d.method + "\"");
    }
    due_calls_.clear();
}

// ---------------------------------------------------------------- housekeeping

void Scheduler::forget(Handle owner) {
    stop_all_of(owner);
    cancel_all_calls(owner);
}

void Scheduler::clear() {
    for (auto& e : sequences_)
        if (e.coroutine) e.coroutine.destroy();
    // next_id_ is not reset, so handles from before the clear don't match sequences started later.
    sequences_.clear();
    calls_.clear();
    dirty_ = false;
}

// Erasing shifts indexes, so this must not run inside resume_due() or a resumed sequence.
void Scheduler::compact() {
    if (!dirty_) return;
    std::erase_if(sequences_, [](const Entry& e) { return !e.coroutine; });
    dirty_ = false;
}

}  // namespace afus
