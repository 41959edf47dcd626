#pragma once
// The battle's pool of inactive objects, keyed by name. Nothing short-lived is destroyed during a
// battle: an entry grows by one clone when it is asked for an object while empty, and returned
// objects are parked, deactivated, until the next request (first returned, first reused). Every
// clone carries its key as its object name, so whoever holds an object can give it back.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

// The one active component of type T in the loaded scenes, looked up again once the remembered
// one is gone (the battle scene was loaded anew).
template <class T>
class ObjectPoolSingleton : public engine::Behaviour {
public:
    static T* Instance(engine::World& world) {
        if (T* t = instance_.get()) return t;
        T* found = world.findObjectOfType<T>();
        if (!found) {
            engine::logWarning("pool", "There's no active ", T::TypeName, " in this scene.");
            return nullptr;
        }
        instance_ = found;
        return found;
    }

private:
    static inline engine::Weak<T> instance_;
};

// The identities (slot and generation, never 0) of an entry's parked objects. Open addressing:
// once the table has grown to the entry's size, parking and handing out allocate nothing, where
// a node set made and freed a node for every hit's number and spark.
class ParkedSet {
public:
    bool contains(uint64_t key) const;
    void insert(uint64_t key);
    void erase(uint64_t key);
    size_t size() const { return size_; }

private:
    size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void grow();
    std::vector<uint64_t> keys_;  // 0: empty; the size is a power of two
    size_t size_ = 0;
    int shift_ = 64;
};

struct PooledObject {
    std::string poolItemName;
    std::string poolTemplate;  // resource path of the template that is cloned when the entry grows
    int poolCount = 0;         // clones made once when the pool starts
    std::deque<engine::Weak<engine::GameObject>> poolList;
    // The objects in poolList, by their identity (slot and generation), so a return needs no walk.
    ParkedSet parked;

    void Initialize(engine::World& world, engine::GameObject* parent);
    engine::GameObject* PopFromPool(engine::World& world, engine::GameObject* parent);
    void PushToPool(engine::GameObject* item, engine::GameObject* parent);
    engine::GameObject* CreateItem(engine::World& world, engine::GameObject* parent);
    bool Holds(const engine::GameObject* item) const;
};

class ObjectPool : public ObjectPoolSingleton<ObjectPool> {
public:
    static constexpr const char* TypeName = "ObjectPool";

    std::deque<PooledObject> objectPool;  // deque: entries keep their address as the list grows

    void awake() override;

    // Adds an entry for a key; a key that is already there keeps its first entry.
    PooledObject* Register(const std::string& itemName, const std::string& templatePath, int count = 0);
    PooledObject* GetPoolItem(const std::string& itemName);
    // An inactive object of the entry (made when the entry is empty, under `parent`), or nullptr
    // with a warning when no entry has the key. The caller attaches, places and activates it.
    engine::GameObject* PopFromPool(const std::string& itemName, engine::GameObject* parent = nullptr);
    // Parks `item` under `parent` (the pool object when absent). False when no entry has the key.
    bool PushToPool(const std::string& itemName, engine::GameObject* item, engine::GameObject* parent = nullptr);

private:
    PooledObject* Lookup(const std::string& itemName);
    // Every object that is handed out or given back is looked up by its key, several times per
    // hit, so the keys sit in a flat table (open addressing) with a hash that reads 8 bytes at a
    // time: a lookup is one probe and one compare in the usual case. The first entry of a key
    // is the one it names.
    struct KeySlot {
        uint64_t hash = 0;
        PooledObject* entry = nullptr;  // nullptr: empty
        uint32_t key = 0;               // index into keys_
    };
    void IndexEntry(PooledObject& entry);
    void GrowIndex();
    std::vector<KeySlot> slots_;    // the size is 0 or a power of two, at most half full
    std::vector<std::string> keys_;  // each indexed key as it was when indexed
    size_t indexed_ = 0;             // entries of objectPool in the table (a prefix)
};
