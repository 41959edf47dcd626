/*
 * Keeps a list of delayed and repeating method calls on behaviours and runs those that are due.
 * Scheduling appends an entry; cancelling only flags entries, and step() erases the flagged ones
 * once its loop is done. Calls run by due time, then by order of scheduling, and a call scheduled
 * without delay from inside another runs in the same step.
 */
#include "engine/scene/NamedCalls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

void NamedCallRunner::schedule(Behaviour* owner, const std::string& method, double delay, double period) {
    Entry e;
    e.owner = owner;
    e.ownerRaw = owner;
    e.method = method;
    e.due = world_.time().time + std::max(0.0, delay);
    // A repeating call needs a period that moves time on, or one frame would never end.
    e.period = period < 0 ? -1 : std::max(period, 1e-4);
    e.seq = nextSeq_++;
    entries_.push_back(std::move(e));
}

void NamedCallRunner::cancel(const Behaviour* owner, const std::string& method) {
    for (auto& e : entries_)
        if (e.ownerRaw == owner && e.method == method) e.cancelled = true;
}

void NamedCallRunner::cancelAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.ownerRaw == owner) e.cancelled = true;
}

// A one-shot call is flagged before it runs, so it no longer counts as pending inside its own
// method.
bool NamedCallRunner::pending(const Behaviour* owner, const std::string& method) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.ownerRaw == owner && e.method == method && e.owner.get()) return true;
    return false;
}

bool NamedCallRunner::pendingAny(const Behaviour* owner) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.ownerRaw == owner && e.owner.get()) return true;
    return false;
}

size_t NamedCallRunner::count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.cancelled ? 0 : 1;
    return n;
}

void NamedCallRunner::step() {
    // A step started from within a call returns here, so entries are not erased under the outer
    // loop.
    if (stepping_) return;
    stepping_ = true;
    const double now = world_.time().time + 1e-6;  // single-precision delays, as for routines
    // Bounded so that a call which keeps scheduling itself cannot hold the frame forever.
    for (int guard = 0; guard < 100000; ++guard) {
        size_t best = entries_.size();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.cancelled || e.due > now) continue;
            if (best == entries_.size() || e.due < entries_[best].due ||
                (e.due == entries_[best].due && e.seq < entries_[best].seq))
                best = i;
        }
        if (best == entries_.size()) break;
        Entry& e = entries_[best];
        Behaviour* owner = e.owner.get();
        // Copied, since the entry's own string may move during the call.
        std::string method = e.method;
        if (!owner) {
            e.cancelled = true;
            continue;
        }
        if (e.period < 0) {
            e.cancelled = true;
        } else {
            // Counts from the old due time, so a late frame catches up: due 1.0, period 0.25, time
            // 1.6 runs three times, then waits for 1.75.
            e.due += e.period;
            e.seq = nextSeq_++;
        }
        // The entry may move when the call schedules more calls; nothing below touches it.
        if (!owner->callMethod(method))
            logWarning("engine", "named call '", method, "' has no method of that name on '", owner->name(), "'");
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                   entries_.end());
    stepping_ = false;
}

}  // namespace engine
