/*
 * Waits out the mark's delay, then takes one grade from each hero on its tile and brings
 * everything that depends on the grade into line. GroundPointNumber has to be set before the delay
 * ends, because the tile is read only then. Heroes are matched at that moment too, so one that has
 * left the tile in time is spared.
 */
#include "battle/combat/effects/boss/MonsterSkillEffect12Script.h"

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"

using engine::GameObject;

void MonsterSkillEffect12Script::start() { GameSceneObject = GameScene::Of(world()); }

void MonsterSkillEffect12Script::SkillDelay(float time) { startRoutine(GradeLoss(time)); }

engine::Routine MonsterSkillEffect12Script::GradeLoss(float time) {
    co_await engine::wait::seconds(time);
    engine::World& w = world();
    if (!GameSceneObject) GameSceneObject = GameScene::Of(w);
    if (GameScene* g = GameSceneObject) {
        // Counted by index because HeroGradeList holds each hero's badge at the hero's own
        // position in HeroList.
        for (size_t i = 0; i < g->HeroList.size(); ++i) {
            HeroInfo* hero = g->HeroList[i];
            // Grade 1 is the floor: a hero at 3 drops to 2, one at 1 is passed over.
            if (!hero || hero->GroundPoint != GroundPointNumber || hero->HeroMergeGrade <= 1) continue;
            hero->HeroMergeGrade -= 1;
            engine::logInfo("battle", "영웅 등급 하락: ", hero->HeroNumber, " -> ", hero->HeroMergeGrade);
            g->HeroGradeColorSetting(hero);
            // The tile keeps its own copy of the grade, which has to follow the hero's.
            if (GroundPointNumber >= 0 && GroundPointNumber < static_cast<int>(g->GroundObject.size()))
                if (GroundInfo* tile = g->GroundObject[static_cast<size_t>(GroundPointNumber)])
                    tile->HeroMergeGrade = hero->HeroMergeGrade;
            // Runs after the grade has dropped, so that the values are rebuilt for the new grade.
            hero->HeroMakeInfo(hero->HeroNumber, hero->gameObject(), g->HeroDataList, g->StatDataList,
                               g->ClassUpgradeDataList, g->ItemDataList);
            GameObject* badge = i < g->HeroGradeList.size() ? g->HeroGradeList[i] : nullptr;
            g->HeroGradeImageView(hero, hero->HeroMergeGrade, badge);
            g->HeroMergeViewCode();
            if (GameObject* rank = badge ? badge->findChild("Rank") : nullptr) {
                auto& tweens = w.service<engine::TweenRunner>();
                // The badge swells to 0.08 in 0.1 s and settles at 0.045 over 0.25 s; join runs y
                // beside x.
                tweens.sequence()
                    ->append(tweens.scaleX(rank, 0.08f, 0.1f))
                    .join(tweens.scaleY(rank, 0.08f, 0.1f))
                    .append(tweens.scaleX(rank, 0.045f, 0.25f))
                    .join(tweens.scaleY(rank, 0.045f, 0.25f));
            }
        }
    }
    // Outside the scene check, so the mark is returned even when no hero was hit.
    ReturnToEffectPool(w, gameObject());
}
