#pragma once
// The lobby with a signed-in player and a row, for the economy screens: token boxes, mail and
// attendance. Helpers read what the player sees.

#include "core/notices/NoticeSimple_Script.h"
#include "engine/ui/Button.h"
#include "lobby/LobbyFixture.h"
#include "lobby/shell/MainScene.h"

namespace economy_test {

using json = nlohmann::json;

struct EconomyFixture : lobby_test::LobbyBase {
    // A signed-in player with a row, in the lobby; `beforeStart` runs before the lobby is built.
    MainScene& lobby(const std::function<void()>& beforeStart = {}) { return enterLobby("economy-player", beforeStart); }
    void seconds(double s) { w.frames(int(s * 60 + 0.5)); }
    void tap(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->onClick.invoke();
    }
    std::string text(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    std::string term(engine::GameObject* o) {
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "";
    }
    // The term of the short notice when it shows, else "".
    std::string shortNotice() {
        engine::GameObject* simple = w->findPath("NoticeRoot/NoticeSimple");
        return simple && simple->activeInHierarchy() ? term(simple->findChild("SubText")) : "";
    }
    // The names of the shown children of an "ItemIcon".
    static std::string icon(engine::GameObject* icons) {
        std::string out;
        for (size_t i = 0; icons && i < icons->childCount(); ++i)
            if (icons->child(i)->activeSelf()) out += (out.empty() ? "" : "+") + icons->child(i)->name();
        return out;
    }
    // The reward popup's cells as "code count".
    std::vector<std::string> rewardCells() {
        std::vector<std::string> out;
        engine::GameObject* grid = w->findPath("RewardRoot/Panel2/#0/RewardGrid");
        for (size_t i = 0; grid && i < grid->childCount(); ++i)
            out.push_back(icon(grid->child(i)->findChild("ItemIcon")) + " " +
                          grid->child(i)->findChild("RewardNumberText")->getComponent<engine::Text>()->text());
        return out;
    }
    // A post to everyone of `kind` (0 admin, 2 ranking) carrying `items` ({code, count} pairs).
    std::string post(int kind, const std::string& title, const std::vector<std::pair<std::string, long long>>& items,
                     int64_t lifetimeMs = 7LL * 86'400'000) {
        json list = json::array();
        for (const auto& [code, count] : items) list.push_back({{"item", {{"Item", code}}}, {"itemCount", count}});
        auto r = service().adminPostMail(kind, title, "", list, "", lifetimeMs);
        EXPECT_TRUE(r.success) << r.message;
        return r.json.value("inDate", "");
    }
    // The saved value of a key in the save file, as the next start would read it.
    int saved(const std::string& key) { return platform::save::SaveStore(S().SaveFilePath()).load(key, -1); }
};

}  // namespace economy_test
