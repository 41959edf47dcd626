// Services every lobby screen uses: the bottom tabs, the counters, the items list, the currency
// columns of a row update, the game log, the reward popup and the server clock.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

namespace {

// Gives null for a null object as well as for one without children, so lookups can be chained and
// checked once at the end.
engine::GameObject* FirstChild(engine::GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }

void Show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// A null object or one without a Text component is skipped, so callers pass lookup results
// straight in.
void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

// The items list's cells: the counter shown and the term of the name bubble.
struct ItemCell {
    // A pointer to member, not a value: the table is fixed, yet each refresh reads the live
    // counter through s->*count.
    int Singleton::*count;
    const char* term;
};
// The order must match the cells under ViewBack/Grid, because one index picks both the counter and
// the bubble's name. Cell 4, for example, shows OptionScrollNumber and is named by 옵션변환스크롤.
const ItemCell kItemCells[7] = {
    {&Singleton::NormalHeroTicketNumber, "일반영웅소환권"},
    {&Singleton::LegendHeroTicketNumber, "전설영웅소환권"},
    {&Singleton::NormalArtifactStoneNumber, "일반아티팩트소환석"},
    {&Singleton::LegendArtifactStoneNumber, "전설아티팩트소환석"},
    {&Singleton::OptionScrollNumber, "옵션변환스크롤"},
    {&Singleton::HonorCoinNumber, "명예코인"},
    {&Singleton::WorldBossTicketNumber, "월드보스토큰"},
};

}  // namespace

// Hides all four pages and every tab's SelectImage, then brings back only what num asks for: 0 the
// stages, 1 the heroes, 2 the artifacts, 3 the shop. Another num leaves all the pages hidden.
void MainScene::BottomMenuTapTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // Both flags have to be read before the loop below hides the pages; afterwards they would be
    // false on every tap.
    const bool heroesShown = HeroSelectBack && HeroSelectBack->activeSelf();
    const bool artifactsShown = ArtifactSelectBack && ArtifactSelectBack->activeSelf();
    for (engine::GameObject* page : {StageSelectBack, HeroSelectBack, ArtifactSelectBack, ShopBack}) Show(page, false);
    for (size_t i = 0; BottomBack && i < BottomBack->childCount(); ++i)
        Show(BottomBack->child(i)->findChild("SelectImage"), false);
    engine::GameObject* home = FirstChild(HeroRoot);
    switch (num) {
        case 0:
            s->BackButtonState = eMain_Home;
            Show(StageSelectBack, true);
            Show(home, true);
            TowerStagePlayLimitViewCode();
            break;
        case 1:
            // A tap on the tab that is already open only undoes the hide above. The popup reset
            // and the list rebuild are skipped, and BackButtonState keeps its value.
            if (heroesShown) {
                Show(HeroSelectBack, true);
                break;
            }
            s->BackButtonState = eMain_HeroPage;
            ScrollTouch();
            Show(HeroSelectBack, true);
            HeroInfoSetting();
            Show(home, false);
            break;
        case 2:
            if (artifactsShown) {
                Show(ArtifactSelectBack, true);
                break;
            }
            s->BackButtonState = eMain_ArtifactPage;
            ScrollTouch_Artifact();
            Show(ArtifactSelectBack, true);
            ArtifactInfoSetting();
            Show(home, false);
            break;
        case 3:
            s->BackButtonState = eMain_ShopPage;
            Show(ShopBack, true);
            Show(home, false);
            // The shop is filled on its first opening instead of at scene start. The flag keeps
            // later openings from building the lists and adding the close handler again; they run
            // just the two resets after this block.
            if (!ShopFirstCheck) {
                ShopFirstCheck = true;
                engine::GameObject* bar = ShopBack ? ShopBack->find("ShopScrollView/Scrollbar Vertical") : nullptr;
                if (auto* sb = bar ? bar->getComponent<engine::Scrollbar>() : nullptr) sb->setValue(1);
                GoldShopMake();
                engine::GameObject* buy = ShopContentRoot ? ShopContentRoot->findChild("BuyView") : nullptr;
                if (engine::GameObject* close = FirstChild(buy) ? FirstChild(buy)->find("Box/CloseButton") : nullptr)
                    if (auto* b = close->getComponent<engine::Button>()) b->onClick.add([this] { BuyViewCloseButtonTouch(); });
                HonorShopMake();
                BossShopMake();
                FreeShopMake();
            }
            ShopTimeReset();
            ShopBuyTextColorPriceReset();
            break;
        default:
            break;
    }
    // Changing tabs also closes the items list. The flag is cleared with it, or the next
    // ItemAllViewButtonTouch would toggle to "closed" and seem to do nothing.
    if (ItemAllViewRoot) Show(ItemAllViewRoot->findChild("ViewBack"), false);
    IteeAllViewCheck = false;
    // The sign is tested before the cast, since a negative num would turn into a huge size_t.
    if (BottomBack && num >= 0 && size_t(num) < BottomBack->childCount())
        Show(BottomBack->child(size_t(num))->findChild("SelectImage"), true);
}

void MainScene::GoldPlusButtonTouch() { BottomMenuTapTouch(3); }

// Copies the counters held by Singleton into the lobby's widgets. It asks the server for nothing
// and changes no counter, so it can be called again after any change. Widgets that are not found
// are skipped.
void MainScene::AllItemReset() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    if (GoldText) GoldText->setText(Singleton::GetThousandCommaText(s->GoldNumber));
    if (GemText) GemText->setText(Singleton::GetThousandCommaText(s->GemNumber));
    SetText(w.find("TokenText"), std::to_string(s->TokenNumber) + "/" + std::to_string(TokenBoxOpenNumber));
    // Both sides are cast to float because an integer division would stay 0 until the box is full.
    // With 12 tokens of 30 the text reads "12/30" and the fill is 0.4.
    if (engine::GameObject* fill = w.find("TokenFillImage"))
        if (auto* image = fill->getComponent<engine::Image>())
            image->setFillAmount(float(s->TokenNumber) / float(TokenBoxOpenNumber));
    if (engine::GameObject* box = w.find("TokenOpenButton")) {
        // Tokens may exceed the box's price, so the test is "at least": 35 of 30 still counts as
        // full.
        const bool full = s->TokenNumber >= TokenBoxOpenNumber;
        Show(box->findChild("FullImage"), full);
        Show(box->findChild("NoticeDot"), full);
    }
    const std::pair<const char*, int> shop[4] = {{"NHeroTicketViewRoot", s->NormalHeroTicketNumber},
                                                {"LHeroTicketViewRoot", s->LegendHeroTicketNumber},
                                                {"NArtifactStoneViewRoot", s->NormalArtifactStoneNumber},
                                                {"LArtifactStoneViewRoot", s->LegendArtifactStoneNumber}};
    for (const auto& [name, value] : shop)
        if (engine::GameObject* root = w.find(name)) SetText(root->findChild("NumText"), std::to_string(value));
    engine::GameObject* grid = ItemAllViewRoot ? ItemAllViewRoot->find("ViewBack/Grid") : nullptr;
    // Bounded by the seven table entries as well as by the children present, so a grid of another
    // size is read safely within both.
    for (size_t i = 0; grid && i < 7 && i < grid->childCount(); ++i)
        SetText(grid->child(i)->findChild("Text"), std::to_string(s->*kItemCells[i].count));
}

// IteeAllViewCheck, not the object's active state, decides what the next tap does, so code that
// closes the list elsewhere must reset it too.
void MainScene::ItemAllViewButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    IteeAllViewCheck = !IteeAllViewCheck;
    if (ItemAllViewRoot) Show(ItemAllViewRoot->findChild("ViewBack"), IteeAllViewCheck);
}

// Pops up the name bubble of one items-list cell: it grows for 0.2 s, stays for 1 s and shrinks
// for 0.2 s, 1.4 s in all. An index outside the grid or a cell without a bubble does nothing.
void MainScene::ItemNameViewButtonTouch(int num) {
    engine::GameObject* grid = ItemAllViewRoot ? ItemAllViewRoot->find("ViewBack/Grid") : nullptr;
    if (!grid || num < 0 || size_t(num) >= grid->childCount()) return;
    engine::GameObject* button = grid->child(size_t(num))->findChild("ItemNameViewButton");
    engine::GameObject* bubble = FirstChild(button);
    if (!bubble) return;
    if (engine::GameObject* label = FirstChild(bubble))
        engine::LocalizedText::ensure(*label).setTerm(num <= 6 ? kItemCells[num].term : "");
    auto& tweens = world().service<engine::TweenRunner>();
    auto seq = tweens.sequence();
    seq->append(tweens.scaleY(bubble, 1, 0.2f)).appendInterval(1.0f).append(tweens.scaleY(bubble, 0, 0.2f));
}

// Gathers the currency and ticket columns for a row update, keyed by the save-key names; sending
// them is left to the caller. Without a Singleton the object comes back empty, not null.
nlohmann::ordered_json MainScene::AllItemParam() {
    nlohmann::ordered_json param = nlohmann::ordered_json::object();
    Singleton* s = Singleton::instance;
    if (!s) return param;
    param[s->TokenNumber_Key] = s->TokenNumber;
    param[s->GemNumber_Key] = s->GemNumber;
    param[s->GemNumberUse_Key] = s->GemNumberUse;
    param[s->GemNumberGet_Key] = s->GemNumberGet;
    param[s->GoldNumber_Key] = s->GoldNumber;
    param[s->NormalHeroTicketNumber_Key] = s->NormalHeroTicketNumber;
    param[s->LegendHeroTicketNumber_Key] = s->LegendHeroTicketNumber;
    param[s->NormalArtifactStoneNumber_Key] = s->NormalArtifactStoneNumber;
    param[s->LegendArtifactStoneNumber_Key] = s->LegendArtifactStoneNumber;
    param[s->OptionScrollNumber_Key] = s->OptionScrollNumber;
    param[s->HonorCoinNumber_Key] = s->HonorCoinNumber;
    param[s->WorldBossTicketNumber_Key] = s->WorldBossTicketNumber;
    return param;
}

// Writes a game log without touching the player's row. The lambda owns copies of both arguments,
// so the caller's may go away before the call runs. The result is only logged: the caller is not
// told of a failure.
void MainScene::LogInsertCode(const nlohmann::json& param, const std::string& logtype) {
    using platform::server::Client;
    using platform::server::Reply;
    world().service<GameServer>().client().async(
        [logtype, param](Client& c) { return c.insertLog(logtype, param); },
        [](const Reply& r) { engine::logInfo("lobby", r.success ? "로그남기기 성공" : "로그남기기 실패"); });
}

// Adds one cell to the reward popup's grid per call and removes none, so a reward of three items
// takes three calls. The icon is chosen by child name; if no child is called itemStr, all icons
// are hidden and only the number shows.
void MainScene::RewardCellsCode(const std::string& itemStr, int itemCount) {
    engine::GameObject* root = RewardRoot.get();
    engine::GameObject* panel = root ? root->findChild("Panel2") : nullptr;
    engine::GameObject* grid = FirstChild(panel) ? FirstChild(panel)->findChild("RewardGrid") : nullptr;
    if (!grid) return;
    engine::GameObject* cell = engine::Resources::instantiate(world(), "4UI/RewardItemCell", grid);
    if (!cell) return;
    if (engine::GameObject* icons = cell->findChild("ItemIcon"))
        for (size_t i = 0; i < icons->childCount(); ++i) Show(icons->child(i), icons->child(i)->name() == itemStr);
    SetText(cell->findChild("RewardNumberText"), std::to_string(itemCount));
}

void MainScene::RewardGetViewAni() {
    engine::GameObject* root = RewardRoot.get();
    engine::GameObject* view = FirstChild(root ? root->findChild("Panel2") : nullptr);
    if (!view) return;
    auto& tweens = world().service<engine::TweenRunner>();
    auto seq = tweens.sequence();
    // The first move has no duration and only sets the starting point, 50 below the resting place;
    // the second slides the panel up to 0 in half a second. Swapping them would end the popup at
    // -50.
    seq->append(tweens.localMoveY(view, -50, 0)).append(tweens.localMoveY(view, 0, 0.5f)->setEase(engine::Ease::OutQuad));
}

// Unlike the asynchronous calls here, this one takes its reply as a return value, so the caller
// has the time at once. A failed call or a reply without "utcTime" gives an empty string, which
// callers must be ready for.
std::string MainScene::ServerTimeGet_R() {
    platform::server::Client& client = world().service<GameServer>().client();
    const platform::server::Reply reply = client.utcTime();
    std::string time = reply.success ? reply.json.value("utcTime", "") : "";
    engine::logInfo("lobby", "server time: ", time);
    return time;
}
