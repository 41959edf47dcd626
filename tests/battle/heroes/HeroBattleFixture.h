#pragma once
// A normal battle with a chosen team, and touches on the board fed the way a front end feeds them.

#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/field/BattleFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

struct HeroBattle : BattleFixture {
    GameScene* g = nullptr;

    // Every team slot holds `heroes[slot - 1]`; the tutorial is past unless asked.
    GameScene* start(const std::vector<int>& heroes, int tutorialCount = 3) {
        for (auto& team : S().HeroSelectNumber)
            for (int k = 1; k <= 8; ++k) team[k] = heroes[(k - 1) % heroes.size()];
        S().TutorialCount = tutorialCount;
        g = enterNormal(1, 1);
        return g;
    }
    HeroInfo* buyRandom() {
        g->HeroBuyButtonTouch(0, nullptr);
        w.frames(1);
        return g->HeroList.empty() ? nullptr : g->HeroList.back();
    }
    engine::Vector2 screenOf(engine::Vector3 p) {
        engine::Vector3 s = engine::Camera::main(*w)->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    engine::Vector2 tile(int t) { return screenOf(g->GroundPoint[t]); }
    // Press, move, release: one frame each.
    void drag(engine::Vector2 from, engine::Vector2 to) {
        w->input().pointerDown(from);
        w.frames(1);
        w->input().pointerMove(to);
        w.frames(1);
        w->input().pointerUp(to);
        w.frames(1);
    }
    void drag(int from, int to) { drag(tile(from), tile(to)); }
    HeroInfo* heroOn(int t) {
        for (HeroInfo* h : g->HeroList)
            if (h->GroundPoint == t) return h;
        return nullptr;
    }
    HeroPattern* pattern(HeroInfo* h) { return h->gameObject()->child(0)->getComponent<HeroPattern>(); }
};
