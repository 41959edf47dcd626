// Cost of one battle frame under a steady peak load, and a whole normal stage 1-1 run headless.
//
// The peak battles keep their load alive: 49 heroes on every field tile attack on their own,
// monsters keep coming (topped up between frames), walk, hit the castle, take hits and die, and
// 300 extra hero shots are kept in flight, each flying to a live monster, hitting it and going
// back to the pool. Only World::step is timed; the top-ups between frames are not. Each runs a
// warm-up first, then a fixed number of measured frames, and reports the median and mean frame
// with the live counts it saw on average (heroes, monsters, shots, colliders) and what happened
// per second of play (deaths, castle damage, shots fired), so a reader sees the load was there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroCombatLinks.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "core/scenes/GameScenes.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Battle {
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    GameScene* g = nullptr;

    explicit Battle(const char* name) : dir(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::World>(engine::WorldConfig{dir.string()});
        engine::registerWidgetComponents();
        engine::registerLocalizationComponents();
        RegisterCoreScenes(*world);
        RegisterGameScene(*world);
        world->loadScene("LoginScene");
        world->step(kFrame);
        Singleton& s = *Singleton::instance;
        s.TutorialCount = 3;
        SelectStageKind(s, StageKind::Basic);
        s.TitleStageSelect = 1;
        s.StageSelect = 1;
        world->loadScene("GameScene");
        world->step(kFrame);
        world->step(kFrame);
        g = GameScene::Of(*world);
    }
    ~Battle() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Buys heroes one by one and moves each from the bench onto the next field tile: every tile of
    // the field for the peak load, or only the map's own hero tiles, as a player could.
    void placeHeroes(int count, bool mapTilesOnly = false) {
        g->GoldPoint = 1 << 30;
        std::vector<int> tiles;
        if (mapTilesOnly) {
            for (int i = 0; i < g->HeroGround_SameCount; ++i)
                if (g->HeroGround_SameNum[i] < 49) tiles.push_back(g->HeroGround_SameNum[i]);
        } else {
            for (int t = 0; t < 49; ++t) tiles.push_back(t);
        }
        size_t next = 0;
        for (int i = 0; i < count && next < tiles.size(); ++i) {
            const size_t before = g->HeroList.size();
            g->HeroBuyButtonTouch(0, nullptr);
            world->step(kFrame);
            if (g->HeroList.size() == before) break;
            // Peak load: every field tile gets a hero, whatever the map leaves free.
            HeroInfo* hero = g->HeroList.back();
            g->SelectGroundNumber = hero->GroundPoint;
            g->HeroMoveAction(tiles[next++], static_cast<int>(g->HeroList.size()) - 1, true);
            hero->WaitingHeroCheck = false;
            hero->UnableMoveCheck = true;
        }
        g->GoldPoint = 1 << 30;
    }
};

enum class Where { Road, Castle };

// Keeps a peak battle's load up between frames. The extra shots have a pool key of their own, so
// the count in flight is theirs alone; they go back to the pool under it when they land.
struct PeakLoad {
    static constexpr const char* kShot = "BenchShot";
    Battle& b;
    GameScene* g;
    int monsters;
    Where where;
    ObjectPool* pool = nullptr;
    engine::GameObject* parking = nullptr;
    std::vector<engine::Weak<engine::GameObject>> inFlight;
    long fired = 0;
    int made = 0;

    PeakLoad(Battle& battle, int monsterCount, Where at) : b(battle), g(battle.g), monsters(monsterCount), where(at) {
        b.placeHeroes(49);
        // The castle stands through the run, and its losses still show in single precision.
        g->CastleMaxHp = g->CastleHp = 1e6f;
        pool = ObjectPool::Instance(*b.world);
        pool->Register(kShot, "1Character/WeaponEffect/Character7_Weapon");
        parking = b.world->find(battle_names::EffectPool);
    }

    void spawn() {
        const int points = std::max(2, g->MoveLineCount);
        const int point = where == Where::Castle ? points - 1 : made % (points - 1);
        const float jitter = 0.08f * static_cast<float>(made % 5 - 2);
        g->MonsterMake(10, point, jitter, 0, false, 0);
        ++made;
        if (auto* m = g->MonsterList.empty() ? nullptr : g->MonsterList.back().get())
            if (auto* info = m->getComponent<MonsterInfo>()) info->MaxHp = info->Hp = 800.0f;
    }

    bool fire() {
        if (g->MonsterList.empty() || g->HeroList.empty()) return false;
        HeroInfo* hero = g->HeroList[static_cast<size_t>(fired) % g->HeroList.size()];
        engine::GameObject* target = g->MonsterList[static_cast<size_t>(fired * 7) % g->MonsterList.size()].get();
        engine::GameObject* shot = target ? pool->PopFromPool(kShot, parking) : nullptr;
        if (!shot) return false;
        shot->setPosition(hero->gameObject()->position() + engine::Vector3{0, 0.3f, 0});
        shot->setActive(true);
        hero_links::LoadWeapon(shot, *hero, target, 10, 3.0f, false, false);
        inFlight.emplace_back(shot);
        ++fired;
        return true;
    }

    void topUp() {
        while (static_cast<int>(g->MonsterList.size()) < monsters) {
            const size_t before = g->MonsterList.size();
            spawn();
            if (g->MonsterList.size() == before) break;
        }
        std::erase_if(inFlight, [](const engine::Weak<engine::GameObject>& s) {
            engine::GameObject* o = s.get();
            return !o || !o->activeInHierarchy();
        });
        while (inFlight.size() < 300 && fire()) {
        }
    }

    int shotsInFlight() const {
        int n = 0;
        for (const auto& s : inFlight)
            if (engine::GameObject* o = s.get()) n += o->activeInHierarchy();
        return n;
    }
};

void RunPeak(benchmark::State& state, int monsters, Where where) {
    Battle b("game-bench-battle-peak");
    if (!b.g) {
        state.SkipWithError("no battle scene");
        return;
    }
    PeakLoad load(b, monsters, where);
    GameScene* g = b.g;
    auto& physics = b.world->service<engine::Physics>();
    for (int i = 0; i < 300; ++i) {  // warm-up: five seconds of play
        load.topUp();
        b.world->step(kFrame);
    }
    const int deathsBefore = g->MonsterDeathNum;
    const double castleBefore = g->CastleHp;
    const long firedBefore = load.fired;
    std::vector<double> frames;
    double heroes = 0, live = 0, shots = 0, colliders = 0;
    for (auto _ : state) {
        load.topUp();
        heroes += static_cast<double>(g->HeroList.size());
        live += static_cast<double>(g->MonsterList.size());
        shots += load.shotsInFlight();
        colliders += static_cast<double>(physics.colliderCount());
        const auto t0 = std::chrono::steady_clock::now();
        b.world->step(kFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    const double n = static_cast<double>(frames.size());
    const double played = n * kFrame;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
    state.counters["heroes"] = heroes / n;
    state.counters["monsters"] = live / n;
    state.counters["shots"] = shots / n;
    state.counters["colliders"] = colliders / n;
    state.counters["deaths_per_s"] = (g->MonsterDeathNum - deathsBefore) / played;
    state.counters["fired_per_s"] = static_cast<double>(load.fired - firedBefore) / played;
    state.counters["castle_hp_lost_per_s"] = (castleBefore - g->CastleHp) / played;
}

void BM_BattlePeakWalking(benchmark::State& state) {
    RunPeak(state, 150, Where::Road);
    state.SetLabel("target: median at most 0.20 ms");
}
BENCHMARK(BM_BattlePeakWalking)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

void BM_BattlePeakPiledAtCastle(benchmark::State& state) {
    RunPeak(state, 150, Where::Castle);
    state.SetLabel("target: median at most 0.25 ms");
}
BENCHMARK(BM_BattlePeakPiledAtCastle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

void BM_BattlePeak600Monsters(benchmark::State& state) {
    RunPeak(state, 600, Where::Road);
    state.SetLabel("target: median at most 0.5 ms");
}
BENCHMARK(BM_BattlePeak600Monsters)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

// A whole stage 1-1 with a hero on every hero tile of its map (14 on the field; the bench tiles
// stay free), from the first wave to the stage's end (or an hour of game time), headless.
// Reported: seconds of play per wall-clock second, and the waves, kills and castle left.
void BM_Stage1_1Headless(benchmark::State& state) {
    double simulated = 0, wall = 0;
    bool ended = true;
    for (auto _ : state) {
        Battle b("game-bench-battle-stage");
        GameScene* g = b.g;
        if (!g) {
            state.SkipWithError("no battle scene");
            return;
        }
        b.placeHeroes(49, true);
        g->WaveStartButtonTouch();
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0;
        while (!g->StageEndCheck && !g->GameOverCheck && frames < 60 * 3600) {
            // The next wave starts as soon as it may, as a player tapping the button would.
            if (g->WaveStartButton && g->WaveStartButton->activeInHierarchy()) g->WaveStartButtonTouch();
            b.world->step(kFrame);
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += frames * kFrame;
        ended = ended && (g->StageEndCheck || g->GameOverCheck);
        state.counters["heroes"] = static_cast<double>(g->HeroList.size());
        // The scene's own kill count starts again with every wave; the stage's total is this one.
        state.counters["kills"] = g->MonsterDeathNumQuest;
        state.counters["waves"] = g->WaveNumber;
        state.counters["castle_hp"] = g->CastleHp;
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["stage_ended"] = ended ? 1 : 0;
    state.SetLabel("target: x_realtime at least 3000");
}
BENCHMARK(BM_Stage1_1Headless)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
