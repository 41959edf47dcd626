// What the world-boss page shows and pays after the fights: the record view of one boss (its
// fighters by total damage, and the fight's start), the claim of a killed boss's rewards, and the
// reward box where they wait until the player takes them all.

#include "core/Singleton.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/save/SavedFields.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "lobby/progression/worldboss/BossTable.h"
#include "lobby/progression/worldboss/BossWidgets.h"
#include "lobby/progression/worldboss/WorldBossCellScript.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using namespace boss_widgets;
using world_boss::BossTable;
using engine::GameObject;
using nlohmann::json;
using platform::server::Client;
using platform::server::Reply;

namespace {

// The caller gives the height of one row, and the content is never lower than 700. At 98 a row,
// seven rows come to 686 and get 700, while eight get 784.
void FitContent(GameObject* content, float rowHeight) {
    if (!content) return;
    size_t shown = 0;
    for (size_t i = 0; i < content->childCount(); ++i) shown += content->child(i)->activeSelf() ? 1 : 0;
    if (auto* rt = content->getComponent<engine::RectTransform>()) rt->setSizeY(std::max(700.0f, float(shown) * rowHeight));
}

}  // namespace

// The panel has one fixed boss cell. Opening a record writes that boss's key onto it, so the play
// button, wired here once, starts the boss shown at the time. The handler keeps a plain pointer,
// so this cell must live as long as the button.
void MainScene::BossRecordMake() {
    RecordRoot = world().find("RecordRoot");
    GameObject* panel = FirstChild(RecordRoot);
    GameObject* bossCell = Child(panel, "WorldBossCell");
    OnClick(Child(panel, "PlayButton"), [this, bossCell] { WorldBossPlayButtonTouch(bossCell); });
}

// Opens the record view for the list cell with this number. The row is read again instead of
// reusing the list's data, since other players may have changed it; the reply then fills the boss
// cell, settles whether a fight may start and writes one line per fighter.
void MainScene::WorldBossRecordButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    s->BackButtonState = eMain_WorldBoss_Record;
    s->ButtonSoundSFX();
    BossDamageScoreDataList.clear();
    // Cleared here because WorldBossCellMakeCode_ViewInfo only ever raises it; a boss that was
    // over in an earlier view would otherwise block this one.
    WorldBossPlayCheck = false;
    // A number out of range, or a cell that is gone since the click was wired, gives null and ends
    // the opening below.
    GameObject* listCell = num >= 0 && size_t(num) < WorldBossListCells.size() ? WorldBossListCells[size_t(num)].get() : nullptr;
    auto* script = listCell ? listCell->getComponent<WorldBossCellScript>() : nullptr;
    if (!script) return;
    const engine::Weak<GameObject> overlay(LoadingOverlay());
    Show(overlay.get(), true);
    BossTableKeyIndate = script->KeyIndate;
    s->BossTableKeyIndate = script->KeyIndate;
    GameObject* panel = FirstChild(RecordRoot);
    Show(panel, true);
    // The content pointer doubles as the mark of the first opening, so the close button is wired
    // just once.
    if (!WorldBossRecordContent) {
        WorldBossRecordContent = Child(panel, "ScrollView/Viewport/WorldBossRecordContent");
        OnClick(Child(panel, "CloseButton"), [this] { WorldBossRecordCloseButtonTouch(); });
    }
    // Nothing to fight until the row says the boss is alive.
    SetInteractable(Child(panel, "PlayButton"), false);
    // Lines of the last opening are hidden rather than destroyed; the reply shows and refills as
    // many as it needs.
    for (size_t i = 0; WorldBossRecordContent && i < WorldBossRecordContent->childCount(); ++i)
        Show(WorldBossRecordContent->child(i), false);

    // Opening another boss raises this number, so a slow reply for the earlier one cannot
    // overwrite the newer view.
    const int opening = ++WorldBossRecordOpeningNumber;
    const engine::Weak<MainScene> self(this);
    const std::string table = BossTable(), key = BossTableKeyIndate;
    w.service<GameServer>().client().async(
        [table, key](Client& c) { return c.getRow(table, key); },
        [self, overlay, opening](const Reply& reply) {
            // Done ahead of the checks, so a failed or outdated read does not leave the overlay
            // covering the screen.
            Show(overlay.get(), false);
            MainScene* me = self.get();
            Singleton* s = Singleton::instance;
            if (!me || !s || opening != me->WorldBossRecordOpeningNumber) return;
            const json rows = reply.flatRows();
            if (!reply.success || rows.empty()) {
                engine::logWarning("lobby", "월드보스 기록 읽기 실패: ", reply.statusCode);
                return;
            }
            const world_boss::BossRow row = world_boss::ReadBossRow(rows[0]);
            me->BossDamageScoreDataList = world_boss::RecordLines(row);
            s->SelectWorldBoss_Type = row.BossNumber;
            s->SelectWorldBoss_Lv = row.BossLv;
            GameObject* panel = FirstChild(me->RecordRoot);
            // This view decides whether a fight may start, so it judges the boss by the clock now,
            // not by the one the list was built with.
            me->WorldBossServerTimeSave = me->ServerTimeGet();
            // The 1 marks the record view, whose cell is kept even when the boss ended long ago.
            // This call also sets the flag that the next line reads, so the two must stay in this
            // order.
            me->WorldBossCellMakeCode_ViewInfo(row, Child(panel, "WorldBossCell"), 1);
            SetInteractable(Child(panel, "PlayButton"), !me->WorldBossPlayCheck);

            engine::World& w = me->world();
            GameObject* content = me->WorldBossRecordContent;
            const std::string& account = w.service<GameServer>().client().userInDate();
            // Existing lines are used first and new ones are made only when the fighters outnumber
            // them.
            for (size_t i = 0; content && i < me->BossDamageScoreDataList.size(); ++i) {
                const world_boss::BossDamageScoreData& line = me->BossDamageScoreDataList[i];
                GameObject* obj = i < content->childCount() ? content->child(i)
                                                            : engine::Resources::instantiate(w, "4UI/WorldBossRecordCell", content);
                if (!obj) break;
                Show(obj, true);
                GameObject* name = obj->findChild("NameText");
                // Compared by account key, so another player with the same nickname is not
                // coloured as this one.
                NameLook(name, line.OwnerIndate == account ? me->MyNameColor : me->UserNameColor);
                SetText(name, line.아이디);
                SetParam(obj->findChild("PlayNumText"), "TAG", line.도전횟수);
                SetParam(obj->findChild("AllScoreText"), "TAG", std::to_string(line.총피해량));
                GameObject* rank = obj->findChild("Rank");
                // Children 1 to 3 of Rank stand for the first three places and child 0 is the
                // number for the rest. For i = 0 only child 1 is shown; for i = 3 none of the
                // three matches and child 0 reads "4".
                for (size_t k = 1; rank && k < rank->childCount() && k <= 3; ++k) Show(rank->child(k), k == i + 1);
                Show(FirstChild(rank), i >= 3);
                if (i >= 3) SetText(FirstChild(rank), std::to_string(i + 1));
                SetParam(obj->findChild("HighScoreText"), "TAG", line.최고피해량);
            }
            // Runs after the lines are shown, because hidden ones are left out of the height.
            FitContent(content, 98);
        });
}

void MainScene::WorldBossRecordCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_BossPage;
    s->ButtonSoundSFX();
    Show(FirstChild(RecordRoot), false);
}

// Claims the player's rewards for a killed boss. The row is marked on the server first, and only a
// successful mark puts the reward into the local list. Every pass over the boss, from the list or
// the record view, comes here again, so a claim that failed is repeated without extra bookkeeping.
void MainScene::WorldBossResult_Reward(const world_boss::BossRow& row) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // A claim already on its way for this boss is not sent again; its reply settles it.
    if (WorldBossClaimsInFlight.count(row.inDate)) return;
    engine::World& w = world();
    const std::string& account = w.service<GameServer>().client().userInDate();
    std::optional<world_boss::RewardClaim> claim =
        world_boss::RewardClaimFor(row, account, WorldBossDamageInfoDataList["0"].아이디);
    // An empty result means there is nothing for this account to claim, and no request is sent.
    if (!claim) return;
    // Noted before the request goes out, so a second pass over the same boss during the wait stops
    // at the check above.
    WorldBossClaimsInFlight.insert(row.inDate);
    const engine::Weak<MainScene> self(this);
    const std::string table = BossTable(), key = row.inDate;
    const json columns = claim->columns;
    // Both parts of the claim are copied, since the local claim is gone when the reply comes.
    const WorldBossRewardSave reward = claim->reward;
    w.service<GameServer>().client().async(
        [table, key, columns](Client& c) { return c.update(table, key, columns); },
        [self, key, reward](const Reply& reply) {
            MainScene* me = self.get();
            // Released on success and failure alike; otherwise a failed claim would stay blocked
            // for as long as the scene lives.
            if (me) me->WorldBossClaimsInFlight.erase(key);
            Singleton* s = Singleton::instance;
            // Queued only when the row took the mark: a refusal means it was taken already (on
            // this or another device) or the write failed, and the next listing tries again.
            if (!s || !reply.success) {
                engine::logInfo("lobby", "월드보스 보상 받기 안 됨: ", reply.statusCode);
                return;
            }
            // The reward is added and saved locally before the server copy is built, so that the
            // copy contains it.
            s->WorldBossRewardList.push_back(reward);
            s->SaveKey(s->WorldBossRewardList_Key);
            const json param = {{s->WorldBossRewardList_Key, SavedFields::getJson(*s, s->WorldBossRewardList_Key).value_or(json::array())}};
            // The scene may have closed in the meantime. The row is already marked by then, so the
            // list is still sent, through the Singleton's world, or the server's copy would miss
            // the reward.
            if (!me) {
                s->world().service<GameServer>().client().async(
                    [param](Client& c) { return c.updateMyRows("AllData", param); },
                    [](const Reply& r) { engine::logInfo("lobby", "월드보스 보상 목록 저장: ", r.statusCode); });
                return;
            }
            Show(Child(FirstChild(me->BossStageBackRoot), "RewardButton/RewardImageButton1/NoticeDot"), true);
            me->ServerDataSave(param, "BossRewardSave", false);
        });
}

std::vector<int> MainScene::WorldBossRewardRankDataCode(int bossType, int bossLv, int rank, int find_rank) {
    return world_boss::RewardRankData(bossType, bossLv, rank, find_rank);
}

// Position k here gives the item for position k of a reward's counts and for slot k of the reward
// cell, so the three must keep the same order.
void MainScene::WorldBossRewardDataMake() {
    WorldBossItemRewardData = {world_boss::kRewardItemCodes[0], world_boss::kRewardItemCodes[1]};
}

// Opens the reward box and builds its cells afresh from the waiting list, so rewards claimed since
// the last opening are included. Nothing is paid out here.
void MainScene::WorldBossRewardButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    s->BackButtonState = eMain_WorldBoss_Reward;
    s->ButtonSoundSFX();
    GameObject* panel = FirstChild(BossRewardRoot);
    Show(panel, true);
    GameObject* content = Child(panel, "RewardScrollView/Viewport/RewardContent");
    DestroyChildren(w, content);
    Show(Child(panel, "EmptyBossRewardText"), s->WorldBossRewardList.empty());
    auto addCell = [&](const WorldBossRewardSave& r, const std::vector<int>& counts, bool rankCell) {
        GameObject* cell = engine::Resources::instantiate(w, "4UI/WorldBossRewardCell", content);
        if (!cell) return;
        GameObject* grid = cell->findChild("ItemGrid");
        // Stops at the shortest of the counts, the slots and the item codes, so a reward saved
        // with a different number of counts cannot run past any of them.
        for (size_t k = 0; grid && k < counts.size() && k < grid->childCount() && k < WorldBossItemRewardData.size(); ++k) {
            if (counts[k] <= 0) continue;
            GameObject* slot = grid->child(k);
            Show(slot, true);
            const int code = WorldBossItemRewardData[k];
            // A code outside the item list gives an empty name.
            const std::string item = code >= 0 && size_t(code) < s->Item.size() ? s->Item[size_t(code)] : "";
            if (GameObject* icons = slot->findChild("ItemIcon"))
                for (size_t i = 0; i < icons->childCount(); ++i) Show(icons->child(i), icons->child(i)->name() == item);
            SetText(slot->findChild("GetNumberText"), std::to_string(counts[k]));
            GameObject* label = slot->findChild("RewardNameText");
            if (rankCell) {
                SetParam(label, "TAG", std::to_string(r.Rank));
                SetTerm(label, "등수보상");
            } else {
                SetTerm(label, "발견보상");
            }
        }
        GameObject* typeName = cell->findChild("BossTypeSaveText");
        SetTerm(typeName, r.Type == 1 ? "보스1" : "보스0");
        // The boss name is read back from the label after its term was set, then put into the
        // title. The label therefore has to be filled first.
        auto* typeText = typeName ? typeName->getComponent<engine::Text>() : nullptr;
        GameObject* title = cell->findChild("TitleText");
        SetParam(title, "TAG1", std::to_string(r.Level));
        SetParam(title, "TAG2", typeText ? typeText->text() : "");
    };
    // One saved reward can give two cells, one for the rank and one for the discovery, when the
    // player earned both.
    for (const WorldBossRewardSave& r : s->WorldBossRewardList) {
        if (!r.ItemCount_Rank.empty()) addCell(r, r.ItemCount_Rank, true);
        if (!r.ItemCount_Find.empty()) addCell(r, r.ItemCount_Find, false);
    }
    FitContent(content, 180);
}

void MainScene::BossRewardCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_BossPage;
    s->ButtonSoundSFX();
    Show(FirstChild(BossRewardRoot), false);
}

// Pays out every waiting reward at once. The amounts are summed per item first, then shown and
// credited, and only afterwards is the list emptied and saved, because the sums are made from it.
void MainScene::BossRewardAllGetButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    s->ButtonSoundSFX();
    // With nothing waiting, only a notice appears; the popup and the saves are left out.
    if (s->WorldBossRewardList.empty()) {
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(w)) notice->NoticeSimple(14);
        return;
    }
    GameObject* panel = FirstChild(BossRewardRoot);
    Show(Child(panel, "EmptyBossRewardText"), true);
    Show(Child(FirstChild(BossStageBackRoot), "RewardButton/RewardImageButton1/NoticeDot"), false);
    GameObject* popup = RewardRoot.get() ? RewardRoot.get()->findChild("Panel2") : nullptr;
    Show(popup, true);
    // Cells of an earlier payout are removed before the loop below adds the new ones.
    DestroyChildren(w, Child(FirstChild(popup), "RewardGrid"));
    // One pair of item code and total for each item. Two waiting rewards with 3 and 5 of the same
    // item appear as a single cell with 8.
    const std::vector<std::pair<int, int>> sums = world_boss::ClaimSums(s->WorldBossRewardList);
    RewardGetViewAni();
    DestroyChildren(w, Child(panel, "RewardScrollView/Viewport/RewardContent"));
    for (const auto& [code, sum] : sums) {
        const std::string item = code >= 0 && size_t(code) < s->Item.size() ? s->Item[size_t(code)] : "";
        // A code without an item name is neither shown nor credited.
        if (item.empty()) continue;
        RewardCellsCode(item, sum);
        s->ItemConnectCode_Add_Save(item, sum);
    }
    s->WorldBossRewardList.clear();
    s->SaveKey(s->WorldBossRewardList_Key);
    AllItemReset();
    json param = AllItemParam();
    // The emptied list travels in the same save as the item amounts. In separate saves, one could
    // succeed without the other, leaving paid rewards still waiting on the server or the items
    // missing there.
    param[s->WorldBossRewardList_Key] = json::array();
    ServerDataSave(param, "BossRewardSave", false);
}
