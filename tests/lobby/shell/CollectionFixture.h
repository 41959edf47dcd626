#pragma once
// A signed-in player with a server row, in the real lobby, and what the collection pages' tests
// read off their widgets.

#include <functional>
#include <string>

#include "engine/localization/LocalizedText.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lobby/LobbyFixture.h"
#include "lobby/shell/MainScene.h"

namespace collection_test {

struct CollectionFixture : lobby_test::LobbyBase {
    void SetUp() override {
        LobbyBase::SetUp();
        engine::registerLocalizationComponents();
    }
    // `beforeStart` changes the player's state after the sign-in, before the lobby builds its pages.
    MainScene& lobby(const std::function<void()>& beforeStart = {}) {
        return enterLobby("collection-player", beforeStart);
    }
    static std::string text(engine::GameObject* o) {
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    static std::string term(engine::GameObject* o) {
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "";
    }
    static bool on(engine::GameObject* o) { return o && o->activeSelf(); }
    static bool interactable(engine::GameObject* o) {
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->interactable();
    }
    static engine::Color color(engine::GameObject* o) {
        auto* g = o ? o->getComponent<engine::Graphic>() : nullptr;
        return g ? g->color() : engine::Color();
    }
    // A key of the save file on disk, as JSON.
    nlohmann::json saved(const std::string& key) {
        return platform::save::SaveStore(S().SaveFilePath()).load(key, nlohmann::json());
    }
};

}  // namespace collection_test
