#include "battle/combat/ObjectPool.h"

#include <algorithm>
#include <bit>

#include "engine/core/Check.h"
#include "engine/resources/Resources.h"

using engine::GameObject;

GameObject* PooledObject::CreateItem(engine::World& world, GameObject* parent) {
    auto clone = engine::Resources::build(world, poolTemplate);
    if (!clone) {
        engine::logError("pool", "the pool entry '", poolItemName, "' has no template '", poolTemplate, "'");
        return nullptr;
    }
    clone->setName(poolItemName);
    clone->setActive(false);
    GameObject* raw = world.adopt(std::move(clone), parent);
    return raw;
}

bool ParkedSet::contains(uint64_t key) const {
    if (size_ == 0) return false;
    const size_t mask = keys_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        if (keys_[i] == key) return true;
        if (keys_[i] == 0) return false;
    }
}

void ParkedSet::insert(uint64_t key) {
    if ((size_ + 1) * 2 > keys_.size()) grow();
    const size_t mask = keys_.size() - 1;
    size_t i = home(key);
    for (; keys_[i] != 0; i = (i + 1) & mask)
        if (keys_[i] == key) return;
    keys_[i] = key;
    ++size_;
}

void ParkedSet::erase(uint64_t key) {
    if (size_ == 0) return;
    const size_t mask = keys_.size() - 1;
    size_t i = home(key);
    for (; keys_[i] != key; i = (i + 1) & mask)
        if (keys_[i] == 0) return;
    // Later keys of the same run move back into the gap, so every key stays reachable from its
    // home without markers for removed ones.
    for (size_t j = (i + 1) & mask; keys_[j] != 0; j = (j + 1) & mask) {
        const size_t h = home(keys_[j]);
        // Key j may fill the gap at i unless its home lies cyclically in (i, j].
        const bool homeBetween = i <= j ? (h > i && h <= j) : (h > i || h <= j);
        if (!homeBetween) {
            keys_[i] = keys_[j];
            i = j;
        }
    }
    keys_[i] = 0;
    --size_;
}

void ParkedSet::grow() {
    std::vector<uint64_t> old = std::move(keys_);
    const size_t capacity = old.empty() ? 16 : old.size() * 2;
    keys_.assign(capacity, 0);
    shift_ = 64 - std::countr_zero(capacity);
    size_ = 0;
    for (uint64_t k : old)
        if (k != 0) insert(k);
}

namespace {
uint64_t Identity(engine::ObjectId id) { return static_cast<uint64_t>(id.slot) << 32 | id.generation; }
}  // namespace

void PooledObject::Initialize(engine::World& world, GameObject* parent) {
    for (int i = 0; i < poolCount; ++i)
        if (GameObject* o = CreateItem(world, parent)) {
            poolList.push_back(o);
            parked.insert(Identity(o->id()));
        }
}

bool PooledObject::Holds(const GameObject* item) const { return item && parked.contains(Identity(item->id())); }

GameObject* PooledObject::PopFromPool(engine::World& world, GameObject* parent) {
    // Parked objects that were destroyed some other way are skipped.
    while (!poolList.empty() && !poolList.front().get()) {
        parked.erase(Identity(poolList.front().id()));
        poolList.pop_front();
    }
    if (poolList.empty()) {
        GameObject* made = CreateItem(world, parent);
        if (!made) return nullptr;
        poolList.push_back(made);
        parked.insert(Identity(made->id()));
    }
    GameObject* item = poolList.front().get();
    parked.erase(Identity(poolList.front().id()));
    poolList.pop_front();
    return item;
}

void PooledObject::PushToPool(GameObject* item, GameObject* parent) {
    // An object that is already parked keeps its one place in the queue, so no two users get it.
    if (Holds(item)) return;
    item->setParent(parent, true);
    // Deactivating also ends the object's own pending routines and delayed calls (its timed
    // return among them), so nothing from this use reaches the next one.
    item->setActive(false);
    poolList.push_back(item);
    parked.insert(Identity(item->id()));
}

void ObjectPool::awake() {
    for (auto& entry : objectPool) entry.Initialize(world(), gameObject());
}

PooledObject* ObjectPool::Lookup(const std::string& itemName) {
    // Entries may be added to objectPool directly (scene set-up): the index catches up then.
    if (indexed_ != objectPool.size()) {
        indexed_ = objectPool.size();
        byName_.clear();
        for (auto& e : objectPool) byName_.emplace(e.poolItemName, &e);  // the first entry of a key wins
    }
    auto it = byName_.find(itemName);
    return it == byName_.end() ? nullptr : it->second;
}

PooledObject* ObjectPool::Register(const std::string& itemName, const std::string& templatePath, int count) {
    if (PooledObject* e = Lookup(itemName)) return e;
    PooledObject entry;
    entry.poolItemName = itemName;
    entry.poolTemplate = templatePath;
    entry.poolCount = count;
    objectPool.push_back(std::move(entry));
    PooledObject& added = objectPool.back();
    if (gameObject() && gameObject()->activeInHierarchy()) added.Initialize(world(), gameObject());
    return &added;
}

PooledObject* ObjectPool::GetPoolItem(const std::string& itemName) {
    if (PooledObject* e = Lookup(itemName)) return e;
    engine::logWarning("pool", "There's no matched pool list. (", itemName, ")");
    return nullptr;
}

GameObject* ObjectPool::PopFromPool(const std::string& itemName, GameObject* parent) {
    // A key this battle did not register is refused (logged): a monster whose template belongs
    // to other stages is simply not made.
    PooledObject* entry = GetPoolItem(itemName);
    if (!entry) return nullptr;
    return entry->PopFromPool(world(), parent);
}

bool ObjectPool::PushToPool(const std::string& itemName, GameObject* item, GameObject* parent) {
    // Everything given back was taken out under its own name, so its key is registered.
    PooledObject* entry = GetPoolItem(itemName);
    if (!GAME_CHECK(entry != nullptr) || !item) return false;
    entry->PushToPool(item, parent ? parent : gameObject());
    return true;
}
