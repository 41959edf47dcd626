#pragma once
// The battle's pool of inactive objects, keyed by name. Nothing short-lived is destroyed during a
// battle: an entry grows by one clone when it is asked for an object while empty, and returned
// objects are parked, deactivated, until the next request (first returned, first reused). Every
// clone carries its key as its object name, so whoever holds an object can give it back.

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

struct PooledObject {
    std::string poolItemName;
    std::string poolTemplate;  // resource path of the template that is cloned when the entry grows
    int poolCount = 0;         // clones made once when the pool starts
    std::deque<engine::Weak<engine::GameObject>> poolList;
    // The objects in poolList, by their identity (slot and generation), so a return needs no walk.
    std::unordered_set<uint64_t> parked;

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
    std::unordered_map<std::string, PooledObject*> byName_;  // only looked up, never walked
    size_t indexed_ = 0;                                       // entries byName_ was made from
};
