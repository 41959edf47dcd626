// The lobby's back key: the reward view first, then the modal notice, then the open screen.

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "engine/scene/World.h"
#include "lobby/shell/MainScene.h"

void MainScene::BackButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // The tutorial leads the first steps; the back key waits until it has.
    if (s->TutorialCount < 3) return;
    if (s->BackButton_RewardGet) {
        s->BackButton_RewardGet = false;
        engine::GameObject* root = RewardRoot.get();
        if (engine::GameObject* panel = root ? root->findChild("Panel2") : nullptr) panel->setActive(false);
        return;
    }
    if (s->BackButton_Popup) {
        s->BackButton_Popup = false;
        if (NoticePopup_Script* notice = NoticePopup_Script::Find(world())) notice->NoticePopupClose();
        return;
    }
    // The screens and their closers (by BackButtonState) come with the lobby's pages.
}
