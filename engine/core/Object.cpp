#include "engine/core/Object.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Object::Object() {
    SlotTable& t = table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].object = this;
    id_ = {slot, t.slots[slot].generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = table();
    Slot& s = t.slots[id_.slot];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(id_.slot);
    --t.live;
}

Object* Object::resolve(ObjectId id) {
    if (!id.valid()) return nullptr;
    SlotTable& t = table();
    if (id.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::liveCount() { return table().live; }

}  // namespace engine
