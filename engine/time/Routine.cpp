#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace detail {
RoutineEntry*& currentEntry() {
    static RoutineEntry* current = nullptr;
    return current;
}
}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    if (h.promise().continuation) return h.promise().continuation;
    if (detail::RoutineEntry* e = detail::currentEntry()) e->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& ex) {
        logError("routine", "a timed routine ended with an exception: ", ex.what());
    } catch (...) {
        logError("routine", "a timed routine ended with an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
}

namespace wait {
void Seconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    detail::RoutineEntry* e = detail::currentEntry();
    if (!e) return;
    e->leaf = h;
    e->wait = real ? detail::WaitKind::RealSeconds : detail::WaitKind::GameSeconds;
    e->until = seconds;  // turned into an absolute time by the runner after the resume
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const noexcept {
    detail::RoutineEntry* e = detail::currentEntry();
    if (!e) return;
    e->leaf = h;
    e->wait = detail::WaitKind::NextFrame;
}
void Until::await_suspend(std::coroutine_handle<> h) noexcept {
    detail::RoutineEntry* e = detail::currentEntry();
    if (!e) return;
    e->leaf = h;
    e->wait = detail::WaitKind::Until;
    e->predicate = std::move(predicate);
}
}  // namespace wait

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_) destroyEntry(*e);
}

RoutineHandle RoutineRunner::start(const Object* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<detail::RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = const_cast<Object*>(owner);
    entry->ownerRaw = owner;
    entry->root = routine.release();
    entry->leaf = entry->root;
    detail::RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    byOwner_[owner].push_back(&e);
    resume(e);
    RoutineHandle handle{e.id};
    if (e.done || e.stopped) {
        destroyEntry(e);
        if (depth_ == 0) compact();
    }
    return handle;
}

void RoutineRunner::resume(detail::RoutineEntry& e) {
    if (e.done || e.stopped) return;
    e.wait = detail::WaitKind::None;
    e.predicate = nullptr;
    detail::RoutineEntry* saved = detail::currentEntry();
    detail::currentEntry() = &e;
    e.running = true;
    ++depth_;
    e.leaf.resume();
    --depth_;
    e.running = false;
    detail::currentEntry() = saved;
    // Stopped through its own handle while it ran: its frame goes now that it has suspended,
    // not when its owner is next deactivated.
    if (e.stopped && !e.done) {
        destroyEntry(e);
        return;
    }
    // Waits record a duration; anchor it to the clock it runs on.
    const Time& t = time_;
    if (e.wait == detail::WaitKind::GameSeconds) e.until += t.time;
    if (e.wait == detail::WaitKind::RealSeconds) e.until += t.unscaledTime;
    if (e.wait == detail::WaitKind::NextFrame) e.readyFrame = t.frameCount + 1;
}

void RoutineRunner::destroyEntry(detail::RoutineEntry& e) {
    if (e.running || !e.root) return;
    e.stopped = true;
    auto root = e.root;
    e.root = {};
    e.predicate = nullptr;
    root.destroy();
}

void RoutineRunner::stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id == handle.id) {
            e->stopped = true;
            destroyEntry(*e);
        }
    }
}

void RoutineRunner::stopOwner(const Object* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Taken out first: a routine's frame that goes may start or stop routines of its own.
    std::vector<detail::RoutineEntry*> mine = std::move(it->second);
    byOwner_.erase(it);
    for (detail::RoutineEntry* e : mine) {
        if (!e->done) {
            e->stopped = true;
            destroyEntry(*e);
        }
    }
}

bool RoutineRunner::isRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->done && !e->stopped;
    return false;
}

size_t RoutineRunner::count() const {
    size_t n = 0;
    for (auto& e : entries_) n += (!e->done && !e->stopped) ? 1 : 0;
    return n;
}

void RoutineRunner::step() {
    const Time& t = time_;
    // Waits are mostly given in single precision: 0.2f widened lies 3e-9 above 0.2, and a wait of
    // 0.2 s must still end on the frame whose clock reads 0.2. A microsecond covers that.
    constexpr double kSlack = 1e-6;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineEntry& e = *entries_[i];
        if (e.done || e.stopped) continue;
        if (!e.owner.get()) {
            e.stopped = true;
            destroyEntry(e);
            continue;
        }
        bool ready = false;
        switch (e.wait) {
            case detail::WaitKind::None: ready = true; break;
            case detail::WaitKind::GameSeconds: ready = t.time + kSlack >= e.until; break;
            case detail::WaitKind::RealSeconds: ready = t.unscaledTime + kSlack >= e.until; break;
            case detail::WaitKind::NextFrame: ready = t.frameCount >= e.readyFrame; break;
            case detail::WaitKind::Until: ready = !e.predicate || e.predicate(); break;
        }
        if (ready) resume(e);
        if (e.done) destroyEntry(e);
    }
    compact();
}

void RoutineRunner::compact() {
    if (depth_ != 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [this](const std::unique_ptr<detail::RoutineEntry>& e) {
                                      if (!((e->done || e->stopped) && !e->running && !e->root)) return false;
                                      unlist(*e);
                                      return true;
                                  }),
                   entries_.end());
}

void RoutineRunner::unlist(const detail::RoutineEntry& e) {
    auto it = byOwner_.find(e.ownerRaw);
    if (it == byOwner_.end()) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), &e);
    if (at == list.end()) return;
    list.erase(at);
    if (list.empty()) byOwner_.erase(it);
}

}  // namespace engine
