/*
 * Enters each object in the shared slot table on construction and takes it out on destruction,
 * reusing the most recently freed slot first.
 */
#include "engine/core/Object.h"

#include "engine/core/EndedObjects.h"

namespace engine {

Object::Object() {
    detail::ObjectSlotTable& t = detail::objectSlots;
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
    detail::ObjectSlotTable& t = detail::objectSlots;
    detail::ObjectSlot& s = t.slots[id_.slot];
    s.object = nullptr;
    // Old ids stop matching here; on wrap-around 0 is skipped because it marks an invalid id.
    if (++s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(id_.slot);
    --t.live;
    ++detail::endedObjects;
}

}  // namespace engine
