#pragma once
// Timed routines: C++20 coroutines that belong to a behaviour.
//
//   engine::Routine Blink(float t) {
//       co_await engine::wait::seconds(t);       // game seconds
//       co_await engine::wait::realSeconds(1);   // real seconds
//       co_await engine::wait::nextFrame();
//       co_await engine::wait::until([&] { return ready; });
//       co_await Other();                        // runs Other to its end first
//   }
//   startRoutine(Blink(0.5f));
//
// A routine starts at once and runs to its first wait. Waiting routines are resumed once per
// frame, after the behaviours' updates. A routine ends unrun when its behaviour's object is
// deactivated or destroyed, or when it is stopped by handle.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct Time;

namespace detail {
struct RoutineEntry;
// Routine frames come from per-size free lists: a battle starts and ends dozens of short routines
// a frame (an effect's timed return, a number's fade), each a frame of the same few sizes.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        detail::RoutineEntry* entry = nullptr;

        static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::freeRoutineFrame(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

// The routines of one owner, oldest first, linked through their entries.
struct OwnerRoutines {
    RoutineEntry* first = nullptr;
    RoutineEntry* last = nullptr;
};

struct RoutineEntry {
    uint64_t id = 0;
    Weak<Object> owner;                // the behaviour it belongs to
    const Object* ownerRaw = nullptr;  // identity for stop-by-owner while the owner dies
    Routine::Handle root;
    std::coroutine_handle<> leaf;      // the innermost routine that is waiting
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t readyFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool done = false;
    bool polled = false;  // in the runner's list of waits looked at every frame
    bool dead = false;    // its frame is gone; the runner frees the entry once nothing runs
    // Its place in its owner's list (null once the list was taken out by stopOwner).
    OwnerRoutines* ownerList = nullptr;
    RoutineEntry* ownerPrev = nullptr;
    RoutineEntry* ownerNext = nullptr;
};

// The entry whose routine is being resumed; awaitables record their wait on it.
RoutineEntry*& currentEntry();

}  // namespace detail

struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
};

namespace wait {

struct Seconds {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

inline Seconds seconds(double s) { return {s, false}; }
inline Seconds realSeconds(double s) { return {s, true}; }
inline NextFrame nextFrame() { return {}; }
inline Until until(std::function<bool()> p) { return {std::move(p)}; }

}  // namespace wait

// Runs every routine of one world, on that world's clocks. The owner is the behaviour a routine
// belongs to; the scene layer stops an owner's routines when the owner leaves the frame.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();

    RoutineHandle start(const Object* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopOwner(const Object* owner);
    // Stops them and drops the owner's list: the owner is going for good.
    void forgetOwner(const Object* owner);
    bool isRunning(RoutineHandle handle) const;
    // Resumes the routines whose wait is over. Routines started during the pass wait for the next.
    void step();
    size_t count() const;

private:
    void resume(detail::RoutineEntry& e);
    void enqueue(detail::RoutineEntry& e);
    void setPolled(detail::RoutineEntry& e, bool polled);
    void destroyEntry(detail::RoutineEntry& e);
    void compact();
    void unlist(detail::RoutineEntry& e);
    void dropStaleTimed();

    const Time& time_;
    // Every entry not yet freed, by id (ids grow with start order and are never reused).
    std::unordered_map<uint64_t, std::unique_ptr<detail::RoutineEntry>> entries_;
    // Timed waits, soonest first, one heap per clock. A frame takes out only the ones that are due
    // instead of looking at every routine. An item whose entry was stopped, freed or resumed since
    // is stale and dropped when it comes out (or when stale items pile up).
    struct TimedWait {
        double until;
        uint64_t id;
    };
    std::vector<TimedWait> gameWaits_;
    std::vector<TimedWait> realWaits_;
    // Waits for the next frame or for a condition, and anything else, by id: looked at every frame.
    std::vector<detail::RoutineEntry*> polled_;
    // Entries whose frame is gone, freed once no routine runs and no frame pass is under way.
    std::vector<detail::RoutineEntry*> dead_;
    // Scratch for one pass: the due timed waits, then everything the pass visits, by id.
    std::vector<detail::RoutineEntry*> due_;
    std::vector<detail::RoutineEntry*> visit_;
    // The routines of each owner that started one since it was last stopped, in the order they
    // started, so stopping an owner (every object that goes back to a pool) walks only its own.
    // An entry leaves its owner's list when it is freed, in one step: an owner that starts many
    // routines (the battle controller's effect returns) is never searched. An owner keeps its
    // list, empty, until it goes (forgetOwner), so pooled objects do not make one for every use.
    std::unordered_map<const Object*, detail::OwnerRoutines> byOwner_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
