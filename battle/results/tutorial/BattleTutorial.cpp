// The first battle's tutorial: ten pages over stage 1-1 of a new player. Explaining pages go on
// at a touch; the others wait for the battle to see the action done (three heroes bought, the
// card hero bought, a merge, three heroes placed). A hand loops over the board to show the drag.
// TutorialCount is 1 and 2 in memory during the second half and 3, saved, at the end.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Vector3;
using ui::OnClick;

namespace {

// The full-screen button of a page's "TouchBlock".
GameObject* TouchButton(GameObject* page) {
    // The clickable object is the first child of "TouchBlock", not "TouchBlock" itself. A missing
    // page or block gives null.
    GameObject* block = page ? page->findChild("TouchBlock") : nullptr;
    return block ? block->child(0) : nullptr;
}

// Where `object` stands (in its parent's space) to show over the tile's screen point, moved by
// `dy` screen pixels.
std::optional<Vector3> OverTile(engine::World& w, const GameObject* object, const Vector3& tilePoint, float dy) {
    // The tile goes from world to screen, then into the space of the object's parent, because
    // setLocalPosition takes coordinates in that space. `dy` is added between the two steps, so it
    // stays in screen pixels whatever the parent's scale.
    engine::Camera* camera = engine::Camera::main(w);
    if (!camera || !object || !object->parent()) return std::nullopt;
    const Vector3 screen = camera->worldToScreenPoint(tilePoint);
    auto local = engine::screenToLocalPoint(*object->parent(), {screen.x, screen.y + dy});
    if (!local) return std::nullopt;
    return Vector3{local->x, local->y, 0};
}

// Without a camera, a parent or a usable projection the object keeps the position it had.
void PlaceOverTile(engine::World& w, GameObject* object, const Vector3& tilePoint, float dy) {
    if (auto p = OverTile(w, object, tilePoint, dy)) object->setLocalPosition(*p);
}

}  // namespace

// Pages are the children of the tutorial object in order, so the page number is the child index. A
// negative number has to be stopped before the cast, which would turn it into a huge index.
GameObject* GameScene::TutorialPage(int k) const {
    GameObject* tutorial = TutorialRoot ? TutorialRoot->child(0) : nullptr;
    return tutorial && k >= 0 ? tutorial->child(static_cast<size_t>(k)) : nullptr;
}

// Any count above 0 keeps the tutorial from being built, so the 3 that Tutorial_EndTouch stores
// ends it for good.
void GameScene::TutorialMake() {
    Singleton& s = S();
    if (s.TitleStageSelect != 1 || s.StageSelect != 1 || s.TutorialCount > 0) return;
    engine::World& w = world();
    engine::logInfo("battle", "튜토리얼 시작!");
    TutorialRoot = w.find("TutorialRoot");
    if (!TutorialRoot || !engine::Resources::instantiate(w, "4UI/GameTutorial", TutorialRoot)) {
        engine::logError("battle", "튜토리얼을 만들 수 없음: TutorialRoot / 4UI/GameTutorial");
        return;
    }
    // The tutorial is reached as child 0 of the root here, in TutorialPage and in
    // Tutorial_EndTouch, so nothing else may come before it under "TutorialRoot".
    TutorialRoot->child(0)->setActive(true);
    if (GameObject* page0 = TutorialPage(0)) {
        page0->setActive(true);
        OnClick(TouchButton(page0), [this] { Tutorial_BaseTouch(0); });
    }
    // The hand's place over tile 60 is the start of the slide that TutorialNext(2) later adds
    // towards tile 57.
    if (GameObject* page3 = TutorialPage(3)) {
        PlaceOverTile(w, page3->findChild("TutorialPoint"), GroundPoint[59], 25);
        PlaceOverTile(w, page3->findChild("Hand"), GroundPoint[60], -50);
    }
    // Pages 1 to 4 get no touch handler here; they are left through TutorialNext. `k` is captured
    // by value because the handler runs long after the loop.
    for (int k : {5, 6, 7, 8})
        if (GameObject* page = TutorialPage(k)) OnClick(TouchButton(page), [this, k] { Tutorial_BaseTouch(k); });
    if (GameObject* page9 = TutorialPage(9)) OnClick(page9->find("TextBack/TouchImage"), [this] { Tutorial_EndTouch(); });
}

// `num` is the page being left, not the one to show. A milestone that comes early is ignored too:
// TutorialNext(3) does nothing while page 1 is showing.
void GameScene::TutorialNext(int num) {
    GameObject* leaving = TutorialPage(num);
    GameObject* next = TutorialPage(num + 1);
    // A milestone the battle reports again later (a fourth random hero, another card refresh)
    // finds its page gone and changes nothing.
    if (!leaving || !leaving->activeSelf() || !next) return;
    leaving->setActive(false);
    next->setActive(true);
    Singleton& s = S();
    engine::World& w = world();
    auto& tweens = w.service<engine::TweenRunner>();
    switch (num) {
        case 0:
            if (GameObject* text = next->findChild("TutorialText"))
                engine::LocalizedText::ensure(*text).setParameter("TAG", "0/3");
            break;
        case 2:
            s.InsertLogTutorialComplete(6);
            if (GameObject* hand = next->findChild("Hand")) {
                // Only x of the goal is used, so the hand slides sideways at the height
                // TutorialMake gave it. Without a goal it just pulses.
                const auto goal = OverTile(w, hand, GroundPoint[57], 0);
                auto seq = tweens.sequence();
                seq->append(tweens.scale(hand, 0.7f, 0.4f));
                if (goal) seq->append(tweens.localMoveX(hand, goal->x, 1));
                seq->append(tweens.scale(hand, 1, 0.4f)).appendInterval(0.3f);
                seq->setLoops(-1);
            }
            break;
        case 3:
            s.InsertLogTutorialComplete(7);
            // Has to be set before TutorialHeroMove below, which returns at once unless the count
            // is 1.
            s.TutorialCount = 1;
            if (GameObject* text = next->findChild("TutorialText"))
                engine::LocalizedText::ensure(*text).setParameter("TAG", "0/3");
            TutorialHeroMove();
            break;
        // From here on TutorialHeroMove does nothing, so later changes on the board no longer
        // restart the hand.
        case 4: s.TutorialCount = 2; break;
        case 7:
            s.InsertLogTutorialComplete(8);
            // The button and the pointer can have different parents, so the button's origin passes
            // through screen space to reach the pointer's. If a step fails the pointer stays where
            // it was.
            if (GameObject* point = next->findChild("TutorialPoint"); point && WaveStartButton && point->parent())
                if (auto screen = engine::localToScreenPoint(*WaveStartButton, {0, 0}))
                    if (auto local = engine::screenToLocalPoint(*point->parent(), *screen))
                        point->setLocalPosition({local->x, local->y, 0});
            break;
        default: break;
    }
}

void GameScene::Tutorial_BaseTouch(int num) {
    S().ButtonSoundSFX();
    TutorialNext(num);
}

void GameScene::Tutorial_EndTouch() {
    Singleton& s = S();
    s.InsertLogTutorialComplete(9);
    s.ButtonSoundSFX();
    if (TutorialRoot && TutorialRoot->child(0)) TutorialRoot->child(0)->setActive(false);
    // The hand's sequence loops without end and is not stopped when page 4 is left, so it is
    // killed here.
    if (TutorialHeroMoveHandSeq) TutorialHeroMoveHandSeq->kill();
    // SaveKey is given only the key, so the count is set first. If saving fails, the count in
    // memory still blocks the tutorial for this run.
    s.TutorialCount = 3;
    if (!s.SaveKey(s.TutorialCount_Key)) engine::logError("battle", "튜토리얼 완료 저장 실패");
}

// Works out the drag from the board as it is now, so it can be called again whenever heroes move;
// each call replaces the running animation.
void GameScene::TutorialHeroMove() {
    if (S().TutorialCount != 1) return;
    GameObject* hand = TutorialPage(4) ? TutorialPage(4)->findChild("Hand") : nullptr;
    if (!hand) return;
    // Tile 61 is the start when no hero is waiting; otherwise the first waiting hero in the list
    // gives it.
    int origin = 61;
    for (HeroInfo* hero : HeroList)
        if (hero && hero->WaitingHeroCheck) {
            // The hero's GroundPoint is a tile index, while the scene's GroundPoint is the list of
            // tile positions it indexes.
            origin = hero->GroundPoint;
            break;
        }
    // The first free tile of 22, 36 and 24 wins: with a hero on 22 and none on 36, the goal is 36.
    // If none is free it stays 22.
    int goal = 22;
    for (int tile : {22, 36, 24})
        if (GroundObject[static_cast<size_t>(tile)] && !GroundObject[static_cast<size_t>(tile)]->HeroCheck) {
            goal = tile;
            break;
        }
    engine::World& w = world();
    if (origin < 0 || origin >= static_cast<int>(GroundPoint.size())) origin = 61;
    PlaceOverTile(w, hand, GroundPoint[static_cast<size_t>(origin)], -50);
    hand->setLocalScale(Vector3::one());
    auto& tweens = w.service<engine::TweenRunner>();
    // Otherwise the old endless loop would go on moving the same hand towards its old goal.
    if (TutorialHeroMoveHandSeq) TutorialHeroMoveHandSeq->kill();
    auto seq = tweens.sequence();
    // A zero-length step, so that each pass begins at full size before the hand shrinks to 0.7 as
    // if pressing.
    seq->append(tweens.scale(hand, 1, 0));
    seq->append(tweens.scale(hand, 0.7f, 0.4f));
    if (auto to = OverTile(w, hand, GroundPoint[static_cast<size_t>(goal)], -50)) seq->append(tweens.localMove(hand, *to, 1));
    seq->append(tweens.scale(hand, 1, 0.4f)).appendInterval(0.3f);
    seq->setLoops(-1);
    // Kept so that the next call or Tutorial_EndTouch can stop it.
    TutorialHeroMoveHandSeq = seq;
}
