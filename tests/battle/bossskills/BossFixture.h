#pragma once
// A normal battle with a short straight monster path (along -z, tiles 0.624 apart, the castle one
// tile past its end), a castle that does not fall, waves held, and a seeded random.

#include <cmath>
#include <functional>
#include <string>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

struct Boss {
    engine::GameObject* root = nullptr;
    MonsterInfo* m = nullptr;
    MonsterPattern1* p = nullptr;
};

struct BossField : BattleFixture {
    GameScene* g = nullptr;

    explicit BossField(int points = 10, const std::function<void(Singleton&)>& kind = {}) {
        w->random().setSeed(27);
        g = kind ? enter(kind) : enterNormal(1, 1);
        g->WaveStartTime = 1e6f;
        g->CastleMaxHp = g->CastleHp = 100000;
        if (points > 0) straightPath(points);
    }
    void straightPath(int n) {
        g->MoveLineCount = n;
        for (int i = 0; i < n; ++i) g->MonsterMoveLinePoint[i] = {0, 0.05f, 3 - 0.624f * static_cast<float>(i)};
        g->Castle->setPosition({0, 0, 3 - 0.624f * static_cast<float>(n)});
    }
    Boss spawn(int num, int pos = 0, bool summon = false) {
        g->MonsterMake(num, pos, 0, 0, summon, 0);
        engine::GameObject* root = g->MonsterList.back().get();
        w.frames(1);  // the behaviour starts
        return {root, root->getComponent<MonsterInfo>(), root->child(0)->getComponent<MonsterPattern1>()};
    }
    void seconds(float s) { w.frames(static_cast<int>(std::lround(s * 60))); }
    // Runs `s` seconds, calling `each` after every frame with the seconds passed so far.
    void run(float s, const std::function<void(float)>& each) {
        const int n = static_cast<int>(std::lround(s * 60));
        for (int i = 1; i <= n; ++i) {
            w.frames(1);
            each(static_cast<float>(i) / 60.0f);
        }
    }
    float castleLost() const { return g->CastleMaxHp - g->CastleHp; }
    int active(const std::string& name) {
        int n = 0;
        std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
            if (o->name() == name && o->activeInHierarchy()) ++n;
            for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        for (const auto& r : w->activeScene()->roots()) walk(r.get());
        return n;
    }
    int sealedTiles() const {
        int n = 0;
        for (GroundInfo* t : g->GroundObject)
            if (t && t->Gound_Attack_X_Check) ++n;
        return n;
    }
};
