#pragma once
// Delayed and repeating calls of a behaviour's method by name, in game time.
//
// A call is keyed by its owner and the method name; cancel and the pending test use the same key.
// Due calls fire in due-time order (ties in the order they were scheduled). A pending call ends
// unrun when its owner's object is deactivated or destroyed, like the owner's routines: pooled
// effects are parked inactive and handed out again, and a call left over from an earlier use
// must not act on the new one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class World;

class NamedCallRunner {
public:
    explicit NamedCallRunner(World& world) : world_(world) {}

    void schedule(Behaviour* owner, const std::string& method, double delay, double period);
    void cancel(const Behaviour* owner, const std::string& method);
    void cancelAll(const Behaviour* owner);
    bool pending(const Behaviour* owner, const std::string& method) const;
    bool pendingAny(const Behaviour* owner) const;
    // Fires the calls that are due by the current game time.
    void step();
    size_t count() const;

private:
    struct Entry {
        Weak<Behaviour> owner;
        const Behaviour* ownerRaw = nullptr;
        std::string method;
        double due = 0;
        double period = -1;  // below zero: fires once
        uint64_t seq = 0;
        bool cancelled = false;
    };

    World& world_;
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
