#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "engine/audio/Mixer.h"

namespace {

int Played(BattleFixture& f, const std::string& clip) {
    int n = 0;
    for (const auto& p : f.w->service<engine::Mixer>().nullBackend()->played())
        if (p.clip.find(clip) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(BattleSound, AHeldSlotStartsOncePerTwoHundredthsOfGameTime) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    f.w->service<engine::Mixer>().nullBackend()->clear();

    for (int i = 0; i < 10; ++i) g->SoundSFX_Make(1, 1, 0.15f, false, 1.6f);  // ten hits, one frame
    EXPECT_EQ(Played(f, "Pop (1)"), 1);
    g->SoundSFX_Make(1, 2, 0.25f, false, 1.2f);  // a critical hit has its own slot
    EXPECT_EQ(Played(f, "Pop (1)"), 2);
    f.w.frames(2);  // 0.033 s of game time
    g->SoundSFX_Make(1, 1, 0.15f, false, 1.6f);
    EXPECT_EQ(Played(f, "Pop (1)"), 3);

    // Paused right after a held request: shut until play resumes and the hold has run out.
    g->GameStopButtonTouch();
    f.w.frames(30);
    g->SoundSFX_Make(1, 1, 0.15f, false, 1.6f);
    EXPECT_EQ(Played(f, "Pop (1)"), 3);
    g->PauseCloseButtonTouch();
    f.w.frames(3);
    g->SoundSFX_Make(1, 1, 0.15f, false, 1.6f);
    EXPECT_EQ(Played(f, "Pop (1)"), 4);

    // Unheld plays never shut their slot.
    g->SoundSFX_Make(0, 94, 0.7f, false, 1);
    g->SoundSFX_Make(0, 94, 0.7f, false, 1);
    EXPECT_EQ(Played(f, "You Lose (5)"), 2);
}

TEST(BattleSound, CuesPlayTheirSlotsWithTheirValues) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    auto* nb = f.w->service<engine::Mixer>().nullBackend();
    nb->clear();
    g->SoundSFX_Merge(5);
    ASSERT_EQ(nb->played().size(), 2u);
    EXPECT_FLOAT_EQ(nb->played()[0].pitch, 1.05f);
    EXPECT_NE(nb->played()[1].clip.find("LightningMissle2_Explosion"), std::string::npos);
    nb->clear();
    g->SoundSFX_Merge(3);
    ASSERT_EQ(nb->played().size(), 1u);
    EXPECT_FLOAT_EQ(nb->played()[0].pitch, 0.95f);

    nb->clear();
    g->SoundSFX_Hero22_Skill1();  // two slots in order
    ASSERT_EQ(nb->played().size(), 2u);
    EXPECT_NE(nb->played()[1].clip.find("rock_impact_heavy_slam_01"), std::string::npos);
    EXPECT_FLOAT_EQ(nb->played()[1].volume, 0.5f * 0.25f);

    nb->clear();
    g->GameSpeed = 2;
    g->SoundSFX_Boss1_Skill1();  // plays at the battle speed
    ASSERT_EQ(nb->played().size(), 1u);
    EXPECT_FLOAT_EQ(nb->played()[0].pitch, 2);
}
