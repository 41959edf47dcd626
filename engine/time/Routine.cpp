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

namespace {
// Frames are handed out in steps of 64 bytes up to 2 KiB; larger ones go straight to the heap.
// Each thread keeps its own lists, of a bounded length, freed when the thread ends.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;
constexpr std::size_t kSpareFrames = 1024;
struct FrameLists {
    std::vector<void*> spare[kFrameClasses];
    ~FrameLists() {
        closed() = true;
        for (auto& list : spare)
            for (void* f : list) ::operator delete(f);
    }
    // Frames freed after the lists went (a world that outlives its thread) go to the heap.
    static bool& closed() {
        thread_local bool gone = false;
        return gone;
    }
};
FrameLists& frameLists() {
    thread_local FrameLists lists;
    return lists;
}
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;  // the address checker must see every frame come and go
#else
constexpr bool kReuseFrames = true;
#endif
}  // namespace

void* allocateRoutineFrame(std::size_t size) {
    const std::size_t c = (size + kFrameStep - 1) / kFrameStep;
    if (!kReuseFrames || c == 0 || c > kFrameClasses || FrameLists::closed()) return ::operator new(size);
    auto& list = frameLists().spare[c - 1];
    if (list.empty()) return ::operator new(c * kFrameStep);
    void* f = list.back();
    list.pop_back();
    return f;
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = (size + kFrameStep - 1) / kFrameStep;
    if (!kReuseFrames || c == 0 || c > kFrameClasses || FrameLists::closed()) {
        ::operator delete(frame);
        return;
    }
    auto& list = frameLists().spare[c - 1];
    if (list.size() >= kSpareFrames) {
        ::operator delete(frame);
        return;
    }
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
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

namespace {

// Waits are mostly given in single precision: 0.2f widened lies 3e-9 above 0.2, and a wait of
// 0.2 s must still end on the frame whose clock reads 0.2. A microsecond covers that.
constexpr double kSlack = 1e-6;

// Min-heap order: the soonest wait on top, ties by start order.
// A function object, so the heap operations inline the comparison.
struct LaterWait {
    bool operator()(const auto& a, const auto& b) const { return a.until != b.until ? a.until > b.until : a.id > b.id; }
};
constexpr LaterWait laterWait;

// Freed entries with their map nodes, kept for the next routines: a battle starts and ends
// dozens of routines a frame. Shared by the runners of a thread; the map type is the same.
using EntryMap = std::unordered_map<uint64_t, std::unique_ptr<detail::RoutineEntry>>;
constexpr size_t kSpareEntries = 2048;
std::vector<EntryMap::node_type>& spareEntries() {
    thread_local std::vector<EntryMap::node_type> spare;
    return spare;
}

bool byId(const detail::RoutineEntry* a, const detail::RoutineEntry* b) { return a->id < b->id; }

}  // namespace

RoutineRunner::~RoutineRunner() {
    // In start order, as they were started. Nothing is freed while the frames go.
    stepping_ = true;
    std::vector<detail::RoutineEntry*> all;
    all.reserve(entries_.size());
    for (auto& [id, e] : entries_) all.push_back(e.get());
    std::sort(all.begin(), all.end(), byId);
    for (detail::RoutineEntry* e : all) destroyEntry(*e);
}

RoutineHandle RoutineRunner::start(const Object* owner, Routine routine) {
    if (!routine.valid()) return {};
    const uint64_t id = nextId_++;
    detail::RoutineEntry* entry;
    if (auto& spare = spareEntries(); !spare.empty()) {
        EntryMap::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key() = id;
        entry = node.mapped().get();
        entries_.insert(std::move(node));
    } else {
        entry = entries_.emplace(id, std::make_unique<detail::RoutineEntry>()).first->second.get();
    }
    entry->id = id;
    entry->owner = const_cast<Object*>(owner);
    entry->ownerRaw = owner;
    entry->root = routine.release();
    entry->leaf = entry->root;
    detail::RoutineEntry& e = *entry;
    detail::OwnerRoutines& list = byOwner_[owner];
    e.ownerList = &list;
    e.ownerPrev = list.last;
    e.ownerNext = nullptr;
    (list.last ? list.last->ownerNext : list.first) = &e;
    list.last = &e;
    resume(e);
    RoutineHandle handle{e.id};
    if (e.done || e.stopped) {
        destroyEntry(e);
        compact();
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
    if (!e.done) enqueue(e);
}

void RoutineRunner::enqueue(detail::RoutineEntry& e) {
    const bool timed = e.wait == detail::WaitKind::GameSeconds || e.wait == detail::WaitKind::RealSeconds;
    setPolled(e, !timed);
    if (!timed) return;
    auto& heap = e.wait == detail::WaitKind::GameSeconds ? gameWaits_ : realWaits_;
    heap.push_back({e.until, e.id});
    std::push_heap(heap.begin(), heap.end(), laterWait);
    // Stopped routines leave their items behind; past a bound they are swept out at once.
    if (heap.size() > 2 * entries_.size() + 64) dropStaleTimed();
}

void RoutineRunner::setPolled(detail::RoutineEntry& e, bool polled) {
    if (e.polled == polled) return;
    e.polled = polled;
    auto at = std::lower_bound(polled_.begin(), polled_.end(), &e, byId);
    if (polled)
        polled_.insert(at, &e);
    else if (at != polled_.end() && *at == &e)
        polled_.erase(at);
}

void RoutineRunner::dropStaleTimed() {
    for (auto* heap : {&gameWaits_, &realWaits_}) {
        const auto kind = heap == &gameWaits_ ? detail::WaitKind::GameSeconds : detail::WaitKind::RealSeconds;
        std::erase_if(*heap, [&](const TimedWait& w) {
            auto it = entries_.find(w.id);
            if (it == entries_.end()) return true;
            const detail::RoutineEntry& e = *it->second;
            return e.done || e.stopped || e.wait != kind || e.until != w.until;
        });
        std::make_heap(heap->begin(), heap->end(), laterWait);
    }
}

void RoutineRunner::destroyEntry(detail::RoutineEntry& e) {
    if (e.running || !e.root) return;
    e.stopped = true;
    auto root = e.root;
    e.root = {};
    e.predicate = nullptr;
    if (!e.dead) {
        e.dead = true;
        dead_.push_back(&e);
    }
    root.destroy();
}

void RoutineRunner::stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    it->second->stopped = true;
    destroyEntry(*it->second);
}

void RoutineRunner::stopOwner(const Object* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Taken out first: a routine's frame that goes may start or stop routines of its own. Most
    // owners have one or two, which stay on the stack.
    constexpr size_t kNear = 8;
    detail::RoutineEntry* near[kNear];
    std::vector<detail::RoutineEntry*> far;
    size_t n = 0;
    for (detail::RoutineEntry* e = it->second.first; e; e = e->ownerNext, ++n) {
        e->ownerList = nullptr;
        if (n < kNear) near[n] = e;
        else far.push_back(e);
    }
    // The owner keeps its (empty) list: a pooled object starts routines again on its next use.
    it->second = {};
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineEntry* e = i < kNear ? near[i] : far[i - kNear];
        if (!e->done) {
            e->stopped = true;
            destroyEntry(*e);
        }
    }
}

bool RoutineRunner::isRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.id);
    return it != entries_.end() && !it->second->done && !it->second->stopped;
}

size_t RoutineRunner::count() const {
    size_t n = 0;
    for (auto& [id, e] : entries_) n += (!e->done && !e->stopped) ? 1 : 0;
    return n;
}

void RoutineRunner::step() {
    const Time& t = time_;
    const bool outer = !stepping_;
    stepping_ = true;
    // The routines this pass resumes are those waiting when it starts, in the order they started,
    // each looked at once: the due timed waits, and every wait that has to be asked.
    due_.clear();
    auto takeDue = [&](std::vector<TimedWait>& heap, double now, detail::WaitKind kind) {
        while (!heap.empty() && now + kSlack >= heap.front().until) {
            const TimedWait w = heap.front();
            std::pop_heap(heap.begin(), heap.end(), laterWait);
            heap.pop_back();
            auto it = entries_.find(w.id);
            if (it == entries_.end()) continue;
            detail::RoutineEntry& e = *it->second;
            if (!e.done && !e.stopped && e.wait == kind && e.until == w.until) due_.push_back(&e);
        }
    };
    takeDue(gameWaits_, t.time, detail::WaitKind::GameSeconds);
    takeDue(realWaits_, t.unscaledTime, detail::WaitKind::RealSeconds);
    std::sort(due_.begin(), due_.end(), byId);
    due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
    std::vector<detail::RoutineEntry*> visit = std::move(visit_);
    visit.clear();
    visit.reserve(due_.size() + polled_.size());
    std::merge(due_.begin(), due_.end(), polled_.begin(), polled_.end(), std::back_inserter(visit), byId);
    for (detail::RoutineEntry* ep : visit) {
        detail::RoutineEntry& e = *ep;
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
        if (ready)
            resume(e);
        else
            enqueue(e);  // a timed wait taken out but not over keeps its place; others stay listed
        if (e.done) destroyEntry(e);
    }
    visit_ = std::move(visit);
    if (outer) stepping_ = false;
    compact();
}

void RoutineRunner::compact() {
    if (depth_ != 0 || stepping_) return;
    // Freeing may not start or stop routines (the frames are already gone), so the list holds.
    for (detail::RoutineEntry* e : dead_) {
        unlist(*e);
        setPolled(*e, false);
        EntryMap::node_type node = entries_.extract(e->id);
        if (node && spareEntries().size() < kSpareEntries) {
            *node.mapped() = detail::RoutineEntry{};
            spareEntries().push_back(std::move(node));
        }
    }
    dead_.clear();
}

void RoutineRunner::unlist(detail::RoutineEntry& e) {
    detail::OwnerRoutines* list = e.ownerList;
    if (!list) return;
    (e.ownerPrev ? e.ownerPrev->ownerNext : list->first) = e.ownerNext;
    (e.ownerNext ? e.ownerNext->ownerPrev : list->last) = e.ownerPrev;
    e.ownerList = nullptr;
    e.ownerPrev = e.ownerNext = nullptr;
}

void RoutineRunner::forgetOwner(const Object* owner) {
    stopOwner(owner);
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Anything its frames started while they went is no longer listed anywhere.
    for (detail::RoutineEntry* e = it->second.first; e; e = e->ownerNext) e->ownerList = nullptr;
    byOwner_.erase(it);
}

}  // namespace engine
