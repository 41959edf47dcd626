// Steps of the battle that later features fill in. Each keeps its call in the start order and in
// the per-frame step, so the order stays the same as they arrive.

#include "battle/field/GameScene.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

void GameScene::ArtifactMake() {}
void GameScene::HeroDamageViewMake() {}
void GameScene::TutorialMake() {}
void GameScene::DetailViewMake() {}
void GameScene::StageEndMake() {}
void GameScene::SceneFadeIn() {}
void GameScene::PollServer() {}

void GameScene::ShowNoticePopup(int code) {
    // The notice texts come with the notice feature; until then the popup shows its code.
    engine::GameObject* root = world().find("NoticeRoot");
    engine::GameObject* popup = root ? root->findChild("NoticePopup") : nullptr;
    if (!popup) return;
    popup->setActive(true);
    if (engine::GameObject* t = popup->findChild("NoticeText"))
        if (auto* text = t->getComponent<engine::Text>()) text->setText("Notice " + std::to_string(code));
}
