// One fixed physics step of a busy battle: 50 heroes, 150 monsters with trigger colliders and
// 300 projectiles and zones, spread over the field, and the same crowd piled up at the castle
// gate with the battle's own layer switches. Target: at most 0.1 ms per step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int kGroundTouch = 10, kCharacter = 11, kMonster = 12;

// Stands in for the monster's trigger handler: a tag test per event.
struct TriggerCounter : Behaviour {
    int events = 0;
    void onTriggerEnter(Collider& o) override { events += o.gameObject()->compareTag("CharacterWeapon"); }
    void onTriggerStay(Collider& o) override { events += o.gameObject()->compareTag("Hero16DotSkill"); }
    void onTriggerExit(Collider&) override { ++events; }
};

struct Battle {
    std::string dir = (std::filesystem::temp_directory_path() / "engine-physics-bench").string();
    std::unique_ptr<World> world;
    std::vector<GameObject*> monsters;
    std::vector<GameObject*> heroes;
    std::vector<Vector3> paths;  // one walking direction per monster
    Physics* physics = nullptr;

    Battle() {
        std::filesystem::create_directories(dir);
        world = std::make_unique<World>(WorldConfig{dir});
        physics = &world->service<Physics>();
        LayerTable& layers = physics->layers();
        layers.setName(kGroundTouch, "GroundTouch");
        layers.setName(kCharacter, "Character");
        layers.setName(kMonster, "Monster");
        layers.setCollision(kCharacter, kCharacter, false);
        layers.setCollision(kGroundTouch, kCharacter, false);
        layers.setCollision(kMonster, kCharacter, false);

        Random rng(42);
        // A portrait field about 7 x 12 units.
        auto spot = [&] { return Vector3{rng.range(-3.5f, 3.5f), 0.1f, rng.range(-6.0f, 6.0f)}; };

        GameObject* heroRoot = world->createObject("CharacterRoot");
        for (int i = 0; i < 50; ++i) {
            GameObject* h = world->createObject("Hero", heroRoot);
            h->setTag("Character");
            h->setLayer(kCharacter);
            h->setPosition(spot());
            h->addComponent<SphereCollider>(0.3f);
            world->createObject("Model", h);
            heroes.push_back(h);
        }
        GameObject* monsterPool = world->createObject("MonsterPool");
        for (int i = 0; i < 150; ++i) {
            GameObject* m = world->createObject("Monster", monsterPool);
            m->setTag("Monster");
            m->setLayer(kMonster);
            m->setPosition(spot());
            m->addComponent<SphereCollider>(0.25f)->setTrigger(true);
            m->addComponent<TriggerCounter>();
            world->createObject("Model", m);
            monsters.push_back(m);
            paths.push_back(Vector3{rng.range(-1.0f, 1.0f), 0, rng.range(-1.0f, 1.0f)}.normalized() * 0.011f);
        }
        GameObject* effectPool = world->createObject("EffectPool");
        for (int i = 0; i < 300; ++i) {
            GameObject* e = world->createObject("Effect", effectPool);
            e->setPosition(spot());
            if (i % 6 == 0) {
                e->setTag("Hero16DotSkill");
                auto* zone = e->addComponent<BoxCollider>(Vector3{1.2f, 0.3f, 1.2f});
                zone->setTrigger(true);
                e->setEulerAngles({0, rng.range(0.0f, 90.0f), 0});
            } else {
                e->setTag("CharacterWeapon");
                e->addComponent<SphereCollider>(0.15f)->setTrigger(true);
            }
        }
        physics->step();
    }
    ~Battle() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // About 0.55 units a second at a 0.02 s step.
    void walk(int tick) {
        float sign = (tick / 200) % 2 == 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < monsters.size(); ++i) monsters[i]->translate(paths[i] * sign);
    }
};

void BM_FixedStepWithMovingMonsters(benchmark::State& state) {
    Battle battle;
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();  // moving the monsters is the game's cost, not the step's
        battle.walk(tick++);
        state.ResumeTiming();
        battle.physics->step();
    }
    state.counters["pairs"] = static_cast<double>(battle.physics->pairCount());
    state.counters["colliders"] = static_cast<double>(battle.physics->colliderCount());
}
BENCHMARK(BM_FixedStepWithMovingMonsters)->Unit(benchmark::kMicrosecond);

void BM_FixedStepStill(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) battle.physics->step();
    state.counters["pairs"] = static_cast<double>(battle.physics->pairCount());
}
BENCHMARK(BM_FixedStepStill)->Unit(benchmark::kMicrosecond);

// The crowd piled up at the gate as in a battle (49 heroes, 150 monsters against the castle
// wall, a few shots and zones), with the battle's layer switches: monsters ignore monsters,
// shots ignore shots and heroes ignore heroes, so the pile's own pairs are never wanted.
struct PiledAtGate {
    static constexpr int kHeroWeapon = 13, kHeroSkill = 14;
    std::string dir = (std::filesystem::temp_directory_path() / "engine-physics-bench-pile").string();
    std::unique_ptr<World> world;
    std::vector<GameObject*> monsters;
    Physics* physics = nullptr;

    PiledAtGate() {
        std::filesystem::create_directories(dir);
        world = std::make_unique<World>(WorldConfig{dir});
        physics = &world->service<Physics>();
        LayerTable& layers = physics->layers();
        layers.setCollision(kHeroWeapon, kHeroWeapon, false);
        layers.setCollision(kHeroSkill, kHeroWeapon, false);
        layers.setCollision(kMonster, kMonster, false);
        layers.setCollision(kCharacter, kCharacter, false);
        Random rng(5);
        const Vector3 gate{0, 0.1f, -5.5f};
        auto near = [&](float spread) { return gate + Vector3{rng.range(-spread, spread), 0, rng.range(-spread, spread)}; };
        for (int i = 0; i < 49; ++i) {
            GameObject* h = world->createObject("Hero");
            h->setLayer(kCharacter);
            h->setPosition({rng.range(-3.5f, 3.5f), 0.1f, rng.range(-4.0f, 6.0f)});
            h->addComponent<SphereCollider>(0.3f);
        }
        for (int i = 0; i < 150; ++i) {
            GameObject* m = world->createObject("Monster");
            m->setTag("Monster");
            m->setLayer(kMonster);
            m->setPosition(near(0.6f));
            m->addComponent<SphereCollider>(0.25f)->setTrigger(true);
            m->addComponent<TriggerCounter>();
            monsters.push_back(m);
        }
        // The castle wall the pile presses against.
        GameObject* wall = world->createObject("Castle");
        wall->setPosition(gate + Vector3{0, 0, -0.6f});
        wall->addComponent<BoxCollider>(Vector3{7.0f, 1.0f, 0.5f})->setTrigger(true);
        // Shots and zones in the air; in a battle the shots sit in their pool between attacks.
        for (int i = 0; i < 40; ++i) {
            GameObject* e = world->createObject("Shot");
            const bool zone = i % 10 == 0;
            e->setLayer(zone ? kHeroSkill : kHeroWeapon);
            e->setTag(zone ? "Hero16DotSkill" : "CharacterWeapon");
            // Most shots are about to land on the pile; the rest are on their way.
            e->setPosition(i % 3 == 0 ? Vector3{rng.range(-3.5f, 3.5f), 0.4f, rng.range(-5.0f, 6.0f)} : near(1.0f));
            if (zone)
                e->addComponent<BoxCollider>(Vector3{1.2f, 0.3f, 1.2f})->setTrigger(true);
            else
                e->addComponent<SphereCollider>(0.15f)->setTrigger(true);
        }
        physics->step();
    }
    ~PiledAtGate() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The pile jostles: each monster steps a little back and forth.
    void jostle(int tick) {
        const float d = tick % 2 == 0 ? 0.01f : -0.01f;
        for (size_t i = 0; i < monsters.size(); ++i) monsters[i]->translate({i % 2 ? d : -d, 0, d});
    }
};

void BM_FixedStepPiledAtGate(benchmark::State& state) {
    PiledAtGate pile;
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pile.jostle(tick++);
        state.ResumeTiming();
        pile.physics->step();
    }
    state.counters["pairs"] = static_cast<double>(pile.physics->pairCount());
    state.counters["colliders"] = static_cast<double>(pile.physics->colliderCount());
}
BENCHMARK(BM_FixedStepPiledAtGate)->Unit(benchmark::kMicrosecond);

// Every hero looking for targets on the monster layer in one frame.
void BM_HeroTargetQueries(benchmark::State& state) {
    Battle battle;
    uint32_t mask = battle.physics->layers().mask({"Monster"});
    std::vector<Collider*> found;
    size_t total = 0;
    for (auto _ : state) {
        for (GameObject* h : battle.heroes) total += battle.physics->overlapSphere(h->position(), 1.5f, found, {mask, true});
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_HeroTargetQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
