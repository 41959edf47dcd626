// The lobby tutorial: a new player is led into the first battle in three pointed steps (the
// stage button, stage 1 of title 1, its play button). Each step moves the frame and the hand onto
// its target and lets touches through only there. It runs while the tutorial counter is 0 or
// less; the battle's own tutorial raises the counter.

#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TouchHole.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/settings/SettingsWidgets.h"

using engine::GameObject;
using namespace settings_ui;

namespace {

constexpr int kSteps = 3;

struct StepLook {
    engine::Vector2 frameSize;
    bool hand;
    engine::Vector3 handOffset;
    int funnelStep;  // the funnel log step the step sends
};
// The stage button, the first stage's slot on the map, the stage info's play button.
const StepLook kStepLooks[kSteps] = {
    {{253.2f, 103.9f}, true, {0, -0.4f, 0}, 3},
    {{78, 78}, true, {0.08f, -0.4f, 0}, 4},
    {{202.2f, 94.7f}, true, {0, -0.4f, 0}, 5},
};

bool TutorialDone() { return !Singleton::instance || Singleton::instance->TutorialCount > 0; }

GameObject* TutorialPage(MainScene& m) { return FirstChild(m.TutorialRoot); }

GameObject* Part(MainScene& m, const char* name) {
    GameObject* page = TutorialPage(m);
    return page ? page->findChild(name) : nullptr;
}

// Puts `follower` (a child of the full-screen tutorial page) over the target's centre as the
// screen shows it, whatever canvas the target is in.
void PlaceOver(MainScene& m, GameObject* follower, GameObject* target, engine::Vector3 offset) {
    if (!follower || !target) return;
    auto rect = engine::screenRect(*target);
    engine::Canvas* canvas = m.TutorialRoot ? m.TutorialRoot->getComponent<engine::Canvas>() : nullptr;
    if (!rect || !canvas) return;
    engine::Vector2 local = canvas->screenToCanvasLocal(rect->center());
    follower->setLocalPosition({local.x + offset.x, local.y + offset.y, 0});
}

}  // namespace

void MainScene::TutorialMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Every player is offered step 2; the server keeps only a step above the one it has.
    s->InsertLogTutorialComplete(2);
    if (TutorialDone()) return;
    bindMethod("TutorialStageTouchDelay", [this] { TutorialStageTouchDelay(); });
    TutorialRoot = world().find("TutorialRoot");
    GameObject* page = TutorialPage(*this);
    if (!page) return;
    page->setActive(true);
    Show(Part(*this, "TutorialPoint"), false);
    GameObject* chat = Part(*this, "TextBack");
    Show(chat, true);
    Show(FirstChild(Part(*this, "TutorialText")), true);
    Show(Part(*this, "HandImage"), true);
    Show(Part(*this, "TouchBlock"), false);
    OnClick(chat ? chat->findChild("TouchImage") : nullptr, [this] { TutorialChatTouchButton(); });

    GameObject* firstTitle = StageCell.empty() ? nullptr : StageCell[0];
    GameObject* info = FirstChild(StageInfo ? StageInfo->findChild("NormalStageBack") : nullptr);
    GameObject* targets[kSteps] = {NormalStageButton, firstTitle ? firstTitle->findChild("Stage_1") : nullptr,
                                   info ? info->findChild("PlayButton") : nullptr};
    TutorialPointObj.assign(10, nullptr);
    TutorialPointSize.assign(10, {});
    TutorialHandCheck.assign(10, false);
    TutorialHandPoint.assign(10, {});
    GameObject* blocks = Part(*this, "TouchBlock");
    for (int i = 0; i < kSteps; ++i) {
        TutorialPointObj[size_t(i)] = targets[i];
        TutorialPointSize[size_t(i)] = kStepLooks[i].frameSize;
        TutorialHandCheck[size_t(i)] = kStepLooks[i].hand;
        TutorialHandPoint[size_t(i)] = kStepLooks[i].handOffset;
        GameObject* block = blocks && size_t(i) < blocks->childCount() ? blocks->child(size_t(i)) : nullptr;
        if (auto* hole = block ? block->getComponent<engine::TouchHole>() : nullptr) hole->setTarget(targets[i]);
    }
}

void MainScene::TutorialCode(int num) {
    if (TutorialDone() || num < 0 || num >= kSteps || TutorialPointObj.size() < size_t(kSteps)) return;
    GameObject* target = TutorialPointObj[size_t(num)];
    GameObject* frame = Part(*this, "TutorialPoint");
    PlaceOver(*this, frame, target, {});
    if (auto* rt = frame ? frame->getComponent<engine::RectTransform>() : nullptr)
        rt->setSize(TutorialPointSize[size_t(num)]);
    GameObject* hand = Part(*this, "HandImage");
    if (TutorialHandCheck[size_t(num)]) {
        PlaceOver(*this, hand, target, TutorialHandPoint[size_t(num)]);
        Show(hand, true);
    } else {
        Show(hand, false);
    }
    GameObject* blocks = Part(*this, "TouchBlock");
    for (size_t i = 0; blocks && i < blocks->childCount(); ++i) Show(blocks->child(i), int(i) == num);
}

void MainScene::TutorialChatTouchButton() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    Show(Part(*this, "TextBack"), false);
    Show(Part(*this, "TutorialPoint"), true);
    Show(Part(*this, "TutorialText"), false);
    Show(Part(*this, "TouchBlock"), true);
    TutorialCode(0);
    s->InsertLogTutorialComplete(kStepLooks[0].funnelStep);
}

void MainScene::TutorialStageTouch() {
    if (TutorialDone()) return;
    invoke("TutorialStageTouchDelay", 0.1f);
    // Stage 1 must stay where the frame points.
    if (auto* scroll = StageScrollView ? StageScrollView->getComponent<engine::ScrollRect>() : nullptr)
        scroll->vertical = false;
}

void MainScene::TutorialStageTouchDelay() {
    TutorialCode(1);
    if (Singleton* s = Singleton::instance) s->InsertLogTutorialComplete(kStepLooks[1].funnelStep);
}

void MainScene::TutorialStage1CellTouch() {
    TutorialCode(2);
    if (Singleton* s = Singleton::instance) s->InsertLogTutorialComplete(kStepLooks[2].funnelStep);
}
