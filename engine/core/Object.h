#pragma once
// Identity and weak handles for everything the scene holds.
//
// Every scene object and component is registered in one slot table. A handle is a slot plus a
// generation; when the thing dies its slot's generation moves on, so a handle kept by a late
// callback (a server reply after a scene change, a delayed call on a re-used pooled object)
// resolves to nothing instead of to freed memory. The table is process-wide and single-threaded,
// like the rest of the engine.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool valid() const { return generation != 0; }
};

class Object;

namespace detail {
// The slot table. Handles are resolved many times a frame (every weak reference, every routine
// and tween target), so the lookup is inline; only Object itself changes the table.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectSlotTable {
    std::vector<ObjectSlot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};
// Constant-initialised, so objects made during static initialisation find it ready.
inline ObjectSlotTable objectSlots;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // False once destruction was asked for, even though the memory lives until the frame ends.
    bool alive() const { return !destroyRequested_; }

    static Object* resolve(ObjectId id) {
        const auto& slots = detail::objectSlots.slots;
        // Generation 0 is never stored, so an invalid id needs no test of its own.
        if (id.slot >= slots.size()) return nullptr;
        const detail::ObjectSlot& s = slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t liveCount() { return detail::objectSlots.live; }

    // Used by the world when it destroys the object; memory is freed later.
    void markDestroyRequested() { destroyRequested_ = true; }

private:
    ObjectId id_;
    bool destroyRequested_ = false;
};

// A non-owning reference that knows when its target is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) { reset(p); }  // NOLINT: implicit on purpose, like a pointer
    void reset(T* p = nullptr) { id_ = p ? static_cast<const Object*>(p)->id() : ObjectId{}; }
    // The target, or nullptr when it was destroyed (or destruction was asked for).
    T* get() const {
        Object* o = Object::resolve(id_);
        if (!o || !o->alive()) return nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    bool operator==(const Weak& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

}  // namespace engine
