// Cost of one battle frame at peak load: 49 heroes on the field, 150 monsters walking, 300 hero
// projectiles in flight. And a whole normal stage 1-1 run headless, as a speed-up over real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroCombatLinks.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "core/scenes/GameScenes.h"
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

void BM_BattleFramePeak(benchmark::State& state) {
    Battle b("game-bench-battle-frame");
    GameScene* g = b.g;
    if (!g) {
        state.SkipWithError("no battle scene");
        return;
    }
    b.placeHeroes(49);
    g->CastleMaxHp = g->CastleHp = 1e9f;  // the castle stands however many monsters arrive
    for (int i = 0; i < 150; ++i) {
        // Spread along the road, the way a long wave strings out.
        const int points = std::max(1, g->MoveLineCount - 1);
        g->MonsterMake(10, i % points, 0.05f * static_cast<float>(i % 3 - 1), 0, false, 0);
        if (auto* m = g->MonsterList.back().get())
            if (auto* info = m->getComponent<MonsterInfo>()) info->MaxHp = info->Hp = 1e30f;
    }
    // Slow shots, so that the 300 stay in flight through the measured frames.
    ObjectPool* pool = ObjectPool::Instance(*b.world);
    pool->Register("Character7_Weapon", "1Character/WeaponEffect/Character7_Weapon");
    engine::GameObject* parking = b.world->find(battle_names::EffectPool);
    for (int i = 0; i < 300 && !g->HeroList.empty(); ++i) {
        engine::GameObject* shot = pool->PopFromPool("Character7_Weapon", parking);
        HeroInfo* hero = g->HeroList[static_cast<size_t>(i) % g->HeroList.size()];
        shot->setPosition(hero->gameObject()->position());
        shot->setActive(true);
        engine::GameObject* target = g->MonsterList[static_cast<size_t>(i) % g->MonsterList.size()].get();
        hero_links::LoadWeapon(shot, *hero, target, 1, 0.01f, false, false);
    }
    b.world->step(kFrame);
    state.counters["heroes"] = static_cast<double>(g->HeroList.size());
    state.counters["monsters"] = static_cast<double>(g->MonsterList.size());
    for (auto _ : state) b.world->step(kFrame);
    state.SetLabel("target: at most 0.5 ms per frame");
}
BENCHMARK(BM_BattleFramePeak)->Unit(benchmark::kMicrosecond);

// A whole stage 1-1 with a hero on every hero tile of its map, from the first wave to the stage's
// end (or an hour of game time), headless. Reported: seconds of play per wall-clock second.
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
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["stage_ended"] = ended ? 1 : 0;
    state.SetLabel("target: x_realtime at least 1000");
}
BENCHMARK(BM_Stage1_1Headless)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
