#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/combat/damage/DamageTextMove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleFixture.h"
#include "engine/text/Format.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// The number's pop: 1.8 times its size in 0.1 s and back in 0.1 s, held for 0.5 s, then squashed
// flat in 0.2 s; each step eases out.
engine::Vector2 PopScale(double t, float s) {
    auto ease = [](double from, double span) {
        return engine::evaluateEase(engine::Ease::OutQuad, static_cast<float>(std::clamp((from) / span, 0.0, 1.0)));
    };
    if (t < 0.1) return {s + 0.8f * s * ease(t, 0.1), s + 0.8f * s * ease(t, 0.1)};
    if (t < 0.2) return {1.8f * s - 0.8f * s * ease(t - 0.1, 0.1), 1.8f * s - 0.8f * s * ease(t - 0.1, 0.1)};
    if (t < 0.7) return {s, s};
    return {s, s - s * ease(t - 0.7, 0.2)};
}

// Its rise: (h, l) away in 0.2 s, then half of l back down in 0.2 s.
engine::Vector2 RisePosition(double t, engine::Vector2 at, float h, float l) {
    auto ease = [](double from, double span) {
        return engine::evaluateEase(engine::Ease::OutQuad, static_cast<float>(std::clamp((from) / span, 0.0, 1.0)));
    };
    if (t < 0.2) return {at.x + h * ease(t, 0.2), at.y + l * ease(t, 0.2)};
    return {at.x + h, at.y + l - 0.5f * l * ease(t - 0.2, 0.2)};
}

}  // namespace

// What a player sees of one damage number, frame by frame: where it is, how large, how opaque,
// and the frame it goes back to the pool. Numbers come by the hundred in a busy battle, so this
// holds their look to the frame whatever is done to make them cheaper.
TEST(DamageNumberLife, PopsRisesAndGoesBackOnItsFrames) {
    BattleFixture b;
    GameScene* g = b.enterNormal(1, 1);
    g->MonsterMake(10, 0, 0, 0, false, 0);
    GameObject* m = g->MonsterList.back().get();
    m->getComponent<MonsterInfo>()->MaxHp = m->getComponent<MonsterInfo>()->Hp = 1e6f;
    GameObject* canvas = b.w->find("DamageTextCanvas");
    struct Case {
        const char* what;
        float element;
        float damage;
        float size;  // of the template's size
        engine::Color colour;
    } cases[] = {
        {"plain hit", 1, 150, 1, {1, 1, 1, 1}},
        {"strong element", 1.5f, 150, 1.2f, {1, 1, 1, 1}},
        {"weak element", 0.7f, 150, 0.85f, {0.8f, 0.8f, 0.8f, 1}},
        {"blocked", 1, 0.2f, 0.8f, {0, 0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->DamageTextMake(m, c.damage, false, false, c.element, false, 0);
        GameObject* n = canvas->child(canvas->childCount() - 1);
        ASSERT_TRUE(n->activeSelf());
        const auto* text = n->child(0)->getComponent<engine::Text>();
        const engine::Vector2 at(n->localPosition());
        const float s = c.size * n->getComponent<DamageTextMove>()->TemplateScale.x;
        EXPECT_FLOAT_EQ(n->localScale().x, s);
        struct Sample {
            bool shown;
            engine::Vector3 scale, position;
            engine::Color colour;
        };
        std::vector<Sample> life;
        for (int frame = 1; frame <= 70; ++frame) {
            b.w.frames(1);
            life.push_back({n->activeSelf(), n->localScale(), n->localPosition(), text->color()});
        }
        // The sideways and upward throw are drawn per number; read them at the top of the rise.
        const float h = life[11].position.x - at.x, l = life[11].position.y - at.y;
        EXPECT_EQ(h, std::round(h));
        EXPECT_GE(h, -40);
        EXPECT_LE(h, 40);
        EXPECT_EQ(l, std::round(l));
        EXPECT_GE(l, 10);
        EXPECT_LE(l, 20);
        for (int frame = 1; frame <= 70; ++frame) {
            const Sample& got = life[static_cast<size_t>(frame - 1)];
            const double t = frame / 60.0;
            SCOPED_TRACE(frame);
            if (frame < 60) {
                ASSERT_TRUE(got.shown);
                const engine::Vector2 want = PopScale(t, s);
                EXPECT_NEAR(got.scale.x, want.x, 1e-4);
                EXPECT_NEAR(got.scale.y, want.y, 1e-4);
                const engine::Vector2 p = RisePosition(t, at, h, l);
                EXPECT_NEAR(got.position.x, p.x, 1e-3);
                EXPECT_NEAR(got.position.y, p.y, 1e-3);
                EXPECT_EQ(got.colour.r, c.colour.r);
                EXPECT_EQ(got.colour.g, c.colour.g);
                EXPECT_EQ(got.colour.b, c.colour.b);
                EXPECT_EQ(got.colour.a, c.colour.a);
            } else {
                // A second after it was made it is back in the pool, at the template's size.
                ASSERT_FALSE(got.shown);
                EXPECT_FLOAT_EQ(got.scale.x, n->getComponent<DamageTextMove>()->TemplateScale.x);
            }
        }
    }
}

// Whole numbers take a shorter way to their text; every value below a million must read as the
// general form reads it, whole or not, negative (a heal shown as damage) or zero.
TEST(DamageNumberText, WholeNumbersReadAsTheGeneralForm) {
    for (float v = -1000; v <= 1000; v += 1) ASSERT_EQ(GameScene::DamageSimbolChange(v), engine::text::formatGeneral(v)) << v;
    const float cases[] = {-0.0f, 0.5f, 12.25f, 999999, 999998.5f, 123456, 65536, 100000, -999999, 1e-3f};
    for (float v : cases) EXPECT_EQ(GameScene::DamageSimbolChange(v), engine::text::formatGeneral(v)) << v;
    for (float v = 1; v < 1000000; v = v * 1.37f + 1) {
        const float whole = std::floor(v);
        ASSERT_EQ(GameScene::DamageSimbolChange(whole), engine::text::formatGeneral(whole)) << whole;
    }
}
