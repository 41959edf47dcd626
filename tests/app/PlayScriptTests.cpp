// The README's headless run, step by step as a new player would take it: the shipped battle
// script buys heroes, drags one from the bench onto the field, starts the first wave and saves a
// picture. Run in-process with the executable's own set-up, so the battle can be looked at.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "battle/field/driver/BattleCommands.h"
#include "core/driver/CoreCommands.h"
#include "core/Singleton.h"
#include "core/scenes/GameScenes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDriver.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"
#include "frontend/FontLibrary.h"
#include "frontend/Offscreen.h"
#include "support/TestWorld.h"

TEST(PlayScript, TheBattleScriptWalksTheTutorialAndRunsAWave) {
    std::string error;
    if (!frontend::FontLibrary::shared().open(error)) GTEST_SKIP() << error;
    testing_support::TestWorld w;
    engine::registerWidgetComponents();
    engine::registerLocalizationComponents();
    engine::registerAnimatorComponent();
    engine::registerAudioComponents();
    RegisterCoreScenes(*w);
    RegisterGameScene(*w);
    std::ostringstream out, err;
    engine::ScriptRunner runner(*w, out, err);
    runner.screenPointOf = [&](engine::GameObject& o) { return engine::screenPointOfObject(*w, o); };
    engine::attachWidgetsToDriver(runner);
    AddCoreDriverCommands(runner);
    frontend::attachFrontendToDriver(runner);
    AddBattleDriverCommands(runner);

    // The script as shipped, with its picture written into this test's folder.
    std::stringstream script;
    script << std::ifstream(std::string(GAME_SOURCE_DIR) + "/data/scripts/battle.script").rdbuf();
    std::string text = script.str();
    const std::string png = w.dir + "/battle.png";
    for (size_t at; (at = text.find("build/battle.png")) != std::string::npos;) text.replace(at, 16, png);
    std::istringstream in(text);
    ASSERT_EQ(runner.run(in, "battle.script"), 0) << err.str();

    GameScene* g = w->findObjectOfType<GameScene>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->WaveNumber, 1);
    EXPECT_EQ(Singleton::instance->TutorialCount, 3);
    // Four heroes bought, two merged into one, the three left dragged onto the field.
    ASSERT_EQ(g->HeroList.size(), 3u);
    int onField = 0;
    for (HeroInfo* h : g->HeroList) onField += h->GroundPoint <= 48 ? 1 : 0;
    EXPECT_EQ(onField, 3);
    ASSERT_FALSE(g->MonsterList.empty());
    // The first monster has walked off its spawn point.
    EXPECT_GT(engine::Vector3::distance(g->MonsterList.front()->position(), g->MonsterMoveLinePoint[0]), 0.3f);

    SDL_Surface* picture = IMG_Load(png.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 1080);
    SDL_FreeSurface(picture);
}
