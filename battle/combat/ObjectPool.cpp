#include "battle/combat/ObjectPool.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

namespace {

// Pool keys are short names that often share a long start ("SkillEffect_6_1"); every byte takes
// part, 8 at a time.
uint64_t KeyHash(const std::string& key) {
    const char* p = key.data();
    const size_t n = key.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // The last bytes by fixed-size loads (a load of variable length would be a library call):
    // the final 8 bytes, overlapping what came before, or two 4-byte halves, or three bytes.
    uint64_t tail = 0;
    if (n >= 8) {
        std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        tail = static_cast<uint64_t>(a) << 32 | b;
    } else if (n > 0) {
        tail = static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
               static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
               static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    // A full final mix: keys that differ only in their last byte ("..._6_1", "..._6_2") must
    // differ in the low bits the table reads.
    h ^= tail;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

}  // namespace

void ObjectPool::GrowIndex() {
    std::vector<KeySlot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, KeySlot{});
    const size_t mask = slots_.size() - 1;
    for (const KeySlot& s : old) {
        if (!s.entry) continue;
        size_t i = s.hash & mask;
        while (slots_[i].entry) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void ObjectPool::IndexEntry(PooledObject& entry) {
    if ((keys_.size() + 1) * 2 > slots_.size()) GrowIndex();
    const uint64_t h = KeyHash(entry.poolItemName);
    const size_t mask = slots_.size() - 1;
    size_t i = h & mask;
    for (; slots_[i].entry; i = (i + 1) & mask)
        if (slots_[i].hash == h && keys_[slots_[i].key] == entry.poolItemName) return;  // the first entry of a key wins
    slots_[i] = KeySlot{h, &entry, static_cast<uint32_t>(keys_.size())};
    keys_.push_back(entry.poolItemName);
}

PooledObject* ObjectPool::Lookup(const std::string& itemName) {
    // Entries may be added to objectPool directly (scene set-up): the table catches up then,
    // taking the new entries in order. A list that got shorter is indexed again from the start.
    if (indexed_ != objectPool.size()) {
        if (indexed_ > objectPool.size()) {
            slots_.clear();
            keys_.clear();
            indexed_ = 0;
        }
        for (; indexed_ < objectPool.size(); ++indexed_) IndexEntry(objectPool[indexed_]);
    }
    if (slots_.empty()) return nullptr;
    const uint64_t h = KeyHash(itemName);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask; slots_[i].entry; i = (i + 1) & mask)
        if (slots_[i].hash == h && keys_[slots_[i].key] == itemName) return slots_[i].entry;
    return nullptr;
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
