// The hero and artifact draws: one routine, told once, with the table of what differs between
// the two. A draw pays first, rolls every card at once (tier by fixed odds, then a uniform member
// of that tier), books the cards into the collection, counts toward the 40-card bonus and the main
// quests, writes the player's row in one update and logs the cards drawn.

#include "core/Singleton.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/server/GameServer.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "lobby/economy/draws/DrawCards.h"
#include "lobby/economy/draws/DrawKind.h"
#include "lobby/economy/draws/DrawRules.h"
#include "lobby/economy/shop/ShopWidgets.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using namespace shop_ui;


// The values fill DrawKind by position, so their order has to follow the struct's declaration.
// Fields are given as pointers to members, which lets one routine read and write the hero's fields
// here and the artifact's in the other table.
const MainScene::DrawKind& MainScene::HeroDraw() {
    static const DrawKind draw{true,
                               "HeroBuyContentRoot",
                               "HeroBuyBack",
                               "HeroPerViewButton",
                               "GachaCountView",
                               {&MainScene::HeroBuy_GemBuyButton_X1, &MainScene::HeroBuy_GemBuyButton_X11,
                                &MainScene::HeroBuy_TicketBuyButton_X1, &MainScene::HeroBuy_TicketBuyButton_X11},
                               &MainScene::HeroBuyPrice,
                               &MainScene::HeroGachaTierPer,
                               &MainScene::HeroTierNumP,
                               &MainScene::HeroBuyButtonNumber,
                               &Singleton::NormalHeroTicketNumber,
                               &Singleton::LegendHeroTicketNumber,
                               &Singleton::NormalHeroTicketNumber_Key,
                               &Singleton::LegendHeroTicketNumber_Key,
                               "NormalHeroTicket",
                               "LegendHeroTicket",
                               "전설영웅소환",
                               "일반전설영웅소환",
                               "HeroBuyViewContent_All",
                               "HeroBuyViewContent_One",
                               "ETC/HeroCell_A",
                               &MainScene::HeroBuyCardOpenCheck,
                               &MainScene::HeroNewNumber,
                               &MainScene::TierSaveNum,
                               &MainScene::HeroBuyTierSettingNum,
                               &Singleton::HeroGachaCount,
                               &Singleton::HeroGachaCount_Key,
                               "LegendHeroTicket",
                               3,
                               "영웅",
                               {"영웅티어", "등장확률", "티어별영웅수", "개별영웅확률"},
                               {0.98f, 0.96f}};
    return draw;
}

// Fills the same positions as HeroDraw; a field added to DrawKind needs its value in both tables.
const MainScene::DrawKind& MainScene::ArtifactDraw() {
    static const DrawKind draw{false,
                               "ArtifactBuyContentRoot",
                               "ArtifactBuyBack",
                               "ArtifactPerViewButton",
                               "ArtifactGachaCountView",
                               {&MainScene::ArtifactBuy_GemBuyButton_X1, &MainScene::ArtifactBuy_GemBuyButton_X11,
                                &MainScene::ArtifactBuy_TicketBuyButton_X1, &MainScene::ArtifactBuy_TicketBuyButton_X11},
                               &MainScene::ArtifactBuyPrice,
                               &MainScene::ArtifactGachaTierPer,
                               &MainScene::ArtifactTierNumP,
                               &MainScene::ArtifactBuyButtonNumber,
                               &Singleton::NormalArtifactStoneNumber,
                               &Singleton::LegendArtifactStoneNumber,
                               &Singleton::NormalArtifactStoneNumber_Key,
                               &Singleton::LegendArtifactStoneNumber_Key,
                               "NormalArtifactStone",
                               "LegendArtifactStone",
                               "전설아티팩트소환",
                               "일반전설아티팩트소환",
                               "ArtifactBuyViewContent_All",
                               "ArtifactBuyViewContent_One",
                               "ETC/ArtifactCell",
                               &MainScene::ArtifactBuyCardOpenCheck,
                               &MainScene::ArtifactNewNumber,
                               &MainScene::TierSaveNum_Artifact,
                               &MainScene::ArtifactBuyTierSettingNum,
                               &Singleton::ArtifactGachaCount,
                               &Singleton::ArtifactGachaCount_Key,
                               "LegendArtifactStone",
                               4,
                               "아티팩트",
                               {"아티팩트티어", "등장확률", "티어별아티팩트수", "개별아티팩트확률"},
                               {0.95f, 0.85f}};
    return draw;
}

// The draw chosen last in BuyButtonTouch: shop 1 is the artifacts, any other number the heroes.
const MainScene::DrawKind& MainScene::ShownDraw() const { return ShopNumber == 1 ? ArtifactDraw() : HeroDraw(); }

namespace {

// The tier of member `id` of the draw's table, or 0 when there is no such member.
int TierOf(const Singleton& s, bool heroes, int id) {
    // Ids start at 1, so entry 0 of the table is never a member. The id is held against both the
    // declared count and the table's real size before it is used as an index.
    if (heroes) return id >= 1 && id <= s.AllHeroNumber && size_t(id) < s.HeroDataList.size() ? s.HeroDataList[size_t(id)].Tier : 0;
    return id >= 1 && id <= s.AllArtifactNumber && size_t(id) < s.ArtifactDataList.size() ? s.ArtifactDataList[size_t(id)].등급 : 0;
}

// The backdrop is the view's first child and holds the cards and buttons of both kinds.
engine::GameObject* ResultBack(engine::GameObject* view) { return FirstChild(view); }

}  // namespace

// Sets up the hero page and also what both kinds share: the purchase window, the result view and
// the odds view.
void MainScene::HeroShopMake() {
    // Has to be set before DrawPageMake, whose last step draws the gauge against this limit.
    GachaBonusLimit = 40;
    DrawPageMake(HeroDraw());
    // Looked up under the shop's root if there is one, else in the whole world.
    BuyWindow = ShopContentRoot ? ShopContentRoot->findChild("BuyWindow") : world().find("BuyWindow");
    OnClick(Child(BuyWindow, "Box/BuyWindowButton"), [this] { BuyWindowButtonTouch(); });
    // The 1 asks for the button sound; the code closes the window silently with 0.
    OnClick(Child(BuyWindow, "Box/CloseButton"), [this] { BuyWindowButtonTouch_Close(1); });
    HeroBuyView = world().find("HeroBuyView");
    engine::GameObject* back = ResultBack(HeroBuyView);
    // The hero cards are made once, up front, and reused by every draw. Eleven slots cover the
    // largest draw; the 2 marks a card of the multi view and the index its slot.
    if (engine::GameObject* all = Child(back, "HeroBuyViewContent_All"))
        for (int i = 0; i < 11; ++i) DrawCardMake(HeroDraw(), all, 2, i);
    if (engine::GameObject* one = Child(back, "HeroBuyViewContent_One")) DrawCardMake(HeroDraw(), one, 1, 0);
    HeroBuyAllOpenButton = Child(back, "AllOpenButton");
    HeroBuyOpenAfter_OKButton = Child(back, "OKButton");
    HeroReBuyButton = Child(back, "ReBuyButton");
    OnClick(HeroBuyAllOpenButton, [this] { HeroBuyAllOpenButtonTouch(); });
    OnClick(HeroBuyOpenAfter_OKButton, [this] { HeroBuyOpenAfter_OKButtonTouch(); });
    OnClick(HeroReBuyButton, [this] { HeroReBuyButtonTouch(); });
    HeroGachaPerView = world().find("HeroGachaPerView");
    OnClick(Child(FirstChild(HeroGachaPerView), "Box/CloseButton"), [this] { HeroGachaPerView_CloseButtonTouch(); });
}

// HeroShopMake sets the bonus limit that this page's gauge reads, so it has to run first. The
// artifact cards aren't made here but on the first artifact draw.
void MainScene::ArtifactShopMake() { DrawPageMake(ArtifactDraw()); }

// Sets the price and odds of one kind, connects its page and counts the members of each tier.
// DrawMember and the odds view depend on these counts.
void MainScene::DrawPageMake(const DrawKind& draw) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    this->*draw.price = 300;
    // The chances of tiers 1 to 5 add up to 100, so every roll from 0 to 100 falls within a tier.
    this->*draw.tierPer = {35, 32, 18, 10, 5};
    engine::GameObject* root = world().find(draw.rootName);
    engine::GameObject* back = Child(root, draw.backName);
    // The order matches the buttons in DrawKind and carries the meaning: the remainder by 2 tells
    // single from multi, the upper half is the legend draw. Button 3 is thus a legend multi draw.
    const char* const names[4] = {"GemBuyButton_X1", "GemBuyButton_X11", "TicketBuyButton_X1", "TicketBuyButton_X11"};
    const int shop = draw.heroes ? 0 : 1;
    for (int b = 0; b < 4; ++b) {
        engine::GameObject* button = Child(back, names[b]);
        this->*draw.buttons[b] = button;
        const int num = b % 2;
        const bool legend = b >= 2;
        OnClick(button, [this, num, shop, legend] { BuyButtonTouch(num, shop, legend); });
    }
    SetText(Child(this->*draw.buttons[0], "BuyPrice"), std::to_string(this->*draw.price));
    // Ten times the price, although a normal multi draw gives eleven cards.
    SetText(Child(this->*draw.buttons[1], "BuyPrice"), std::to_string(10 * (this->*draw.price)));
    std::vector<int>& counts = this->*draw.tierCount;
    // Starts from zero, so running the setup again doesn't count the members twice.
    counts.assign(5, 0);
    const int last = draw.heroes ? s->AllHeroNumber : s->AllArtifactNumber;
    // Members whose tier lies outside 1 to 5 aren't counted, and so can't be drawn.
    for (int id = 1; id <= last; ++id)
        if (const int tier = TierOf(*s, draw.heroes, id); tier >= 1 && tier <= 5) counts[size_t(tier - 1)] += 1;
    if (draw.heroes) OnClick(Child(root, draw.perButton), [this] { HeroPerViewButtonTouch(); });
    else OnClick(Child(root, draw.perButton), [this] { ArtifactPerViewButtonTouch(); });
    engine::GameObject* claim = Child(Child(root, draw.gaugeName), "GachaReward/ItemBackButton");
    if (draw.heroes) OnClick(claim, [this] { HeroGachaRewardButtonTouch(); });
    else OnClick(claim, [this] { ArtifactGachaRewardButtonTouch(); });
    DrawGaugeView(draw);
}

// Makes one result card under `content` and connects both of its backs to the touch handler.
// `single` is passed on as the handler's `num`, 2 for the multi view and 1 for the single one.
// Returns nullptr if no card could be made.
engine::GameObject* MainScene::DrawCardMake(const DrawKind& draw, engine::GameObject* content, int single, int index) {
    if (!engine::Resources::hasTemplate(draw.cardTemplate)) {
        engine::logWarning("lobby", "card template missing: ", draw.cardTemplate);
        return nullptr;
    }
    engine::GameObject* card = engine::Resources::instantiate(world(), draw.cardTemplate, content);
    if (!card) return nullptr;
    // A drawn card lies face down under a cover whose two backs (normal and legend) turn it.
    engine::GameObject* cover = card->findChild("BuyBackImage");
    // A template that brings its own cover keeps it.
    if (!cover) cover = DrawCardCoverMake(*card);
    for (const char* backName : {"BackImageN", "BackImageL"}) {
        engine::GameObject* backImage = cover->findChild(backName);
        // The pointer to the card is captured in a handler on the card's own child, together with
        // the slot that selects its opened flag.
        if (draw.heroes) OnClick(backImage, [this, card, single, index] { HeroBuyViewContent_HeroCellTouch(card, single, index); });
        else OnClick(backImage, [this, card, single, index] { ArtifactBuyViewContent_ArtifactCellTouch(card, single, index); });
    }
    // The cover stays off until DrawCardFaceDown lays the card down for a roll.
    cover->setActive(false);
    return card;
}

// Opens the purchase window for one of the four buttons. The choice is kept in ShopNumber,
// LegendGachaBuyCheck and the kind's button number, from which BuyWindowButtonTouch and a repeated
// draw read it. Nothing is paid here.
void MainScene::BuyButtonTouch(int num, int shopNumber, bool legendCheck) {
    Singleton* s = Singleton::instance;
    if (!s || !BuyWindow || (shopNumber != 0 && shopNumber != 1)) return;
    s->BackButtonState = eMain_ShopPage_BuyWindow;
    s->ButtonSoundSFX();
    // Set before ShownDraw is asked below, as that picks the table by this number.
    ShopNumber = shopNumber;
    LegendGachaBuyCheck = legendCheck;
    BuyWindow->setActive(true);
    engine::GameObject* images = Child(BuyWindow, "Box/ItemImage");
    engine::GameObject* price = Child(BuyWindow, "Box/BuyPrice");
    ShowChildren(images, false);
    ShowChildren(price, false);
    if (images && size_t(ShopNumber) < images->childCount()) Show(images->child(size_t(ShopNumber)), true);
    engine::GameObject* confirm = Child(BuyWindow, "Box/BuyWindowButton");
    SetInteractable(confirm, true);
    const DrawKind& draw = ShownDraw();
    this->*draw.buttonNumber = num;
    SetTerm(Child(BuyWindow, "Box/TitleText"), legendCheck ? draw.legendTitle : draw.normalTitle);
    const bool multi = num == 1;
    BuyButtonTouch_Code(multi, legendCheck);
    const int unit = this->*draw.price;
    // With 7 tickets and 3000 gems, a normal multi draw at 300 can't use tickets, which would take
    // 10, and shows 3000 gems. With 2999 gems it shows the same price in red and the confirm
    // button is disabled.
    const DrawPayment pay = DrawPaymentFor(s->*draw.normal, s->*draw.legend, s->GemNumber, unit, multi, legendCheck);
    // The face shows what the draw takes; when nothing covers it, the price it would take, red.
    const char* icon = legendCheck ? draw.legendIcon : draw.normalIcon;
    // Starts as the ticket price. A legend draw keeps it even when the tickets are short, since
    // gems never pay for one.
    std::string text = multi ? "10" : "1";
    if (!legendCheck && (pay.kind == DrawPayment::Gems || !pay.payable())) {
        icon = "Gem";
        text = std::to_string(multi ? 10 * unit : unit);
    }
    Show(Child(price, icon), true);
    SetText(price, text);
    Show(price, true);
    SetColor(price, pay.payable() ? WhiteTextColor : RedTextColor);
    SetInteractable(confirm, pay.payable());
}

// Picks the picture in the window: child 0 of the shop's picture is the normal draw and child 1
// the legend one, and the first child of either is shown for a multi draw.
void MainScene::BuyButtonTouch_Code(bool multi, bool legend) {
    engine::GameObject* images = Child(BuyWindow, "Box/ItemImage");
    engine::GameObject* picture = images && size_t(ShopNumber) < images->childCount() ? images->child(size_t(ShopNumber)) : nullptr;
    if (!picture || picture->childCount() < 2) return;
    Show(picture->child(0), false);
    Show(picture->child(1), false);
    engine::GameObject* kind = picture->child(legend ? 1 : 0);
    Show(kind, true);
    Show(FirstChild(kind), multi);
}

// With 0 the window closes without a sound, for callers that have already played one.
void MainScene::BuyWindowButtonTouch_Close(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ShopPage;
    if (num != 0) s->ButtonSoundSFX();
    Show(BuyWindow, false);
}

// Carries out the chosen draw: takes the payment, rolls and books every card, then sends all
// changed columns in one update. It is reached from the purchase window and from the button that
// draws again, so it relies on the stored choice and not on the window being open.
void MainScene::BuyWindowButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const DrawKind& draw = ShownDraw();
    const bool multi = this->*draw.buttonNumber == 1;
    const bool legend = LegendGachaBuyCheck;
    const int unit = this->*draw.price;
    // The payment is tested before anything else: a balance that changed since the window
    // opened draws nothing, books nothing and sends nothing.
    const DrawPayment pay = DrawPaymentFor(s->*draw.normal, s->*draw.legend, s->GemNumber, unit, multi, legend);
    if (!pay.payable()) {
        s->ButtonSoundSFX();
        if (auto* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);
        // A repeated draw comes here with the window already closed, and then there is nothing to
        // close.
        if (BuyWindow && BuyWindow->activeSelf()) BuyWindowButtonTouch_Close(0);
        return;
    }
    GachaRunningCheck = true;
    s->ButtonSoundSFX();
    // Cleared for each draw; payment with normal tickets sets it again, and DrawAllOpenAfter then
    // rules out gems for the next draw.
    TicketChangeGemCheck = false;
    if (engine::GameObject* overlay = LoadingOverlay()) overlay->setActive(true);
    // Has to be empty before the first roll, because the cards find their entries by position.
    GachaList_Log.clear();
    // Collects the columns for the server. Each Columns call below is given what has been gathered
    // so far, so that payment, cards and counters travel together.
    nlohmann::ordered_json param = nlohmann::ordered_json::object();
    std::vector<bool>& opened = this->*draw.opened;
    std::vector<int>& newIds = this->*draw.newIds;
    // Eleven slots whatever the size of the draw, so entry 0 exists for the single card and old
    // flags and ids are gone.
    opened.assign(11, false);
    newIds.assign(11, 0);
    // The position at which DrawRoll stores the next tier.
    this->*draw.tierSetting = 0;

    switch (pay.kind) {
        case DrawPayment::LegendTickets:
            s->*draw.legend -= pay.amount;
            s->SaveKey(s->*draw.legendKey);
            param = Columns(*s, {s->*draw.legendKey}, param);
            break;
        case DrawPayment::NormalTickets:
            s->*draw.normal -= pay.amount;
            s->SaveKey(s->*draw.normalKey);
            param = Columns(*s, {s->*draw.normalKey}, param);
            TicketChangeGemCheck = true;
            break;
        // Gems are taken as a negative addition, and three gem columns go along with the update.
        case DrawPayment::Gems:
            s->ItemConnectCode_Add_Save("Gem", -pay.amount);
            param = Columns(*s, {s->GemNumber_Key, s->GemNumberUse_Key, s->GemNumberGet_Key}, param);
            break;
        case DrawPayment::None:
            break;
    }
    engine::GameObject* back = ResultBack(HeroBuyView);
    if (multi) {
        // Eleven cards for a normal draw, ten for a legend one. The result view turns and tests
        // this many.
        CardOpenNumber = pay.cards;
        engine::GameObject* all = Child(back, draw.allContent);
        // Artifact cards are made on the first multi draw; later draws find them and reuse them.
        if (!draw.heroes && all && all->childCount() == 0)
            for (int i = 0; i < 11; ++i) DrawCardMake(draw, all, 2, i);
        // The rolls have to run in slot order, since card k is later matched with entry k of
        // GachaList_Log.
        for (int k = 0; k < CardOpenNumber; ++k) {
            if (draw.heroes) HeroBuyPerSetting(all, k, legend);
            else ArtifactBuyPerSetting(all, k, legend, CardOpenNumber);
        }
        // The eleventh card may still be showing from an earlier normal draw, so ten legend cards
        // have to hide it.
        if (all && all->childCount() >= 11) Show(all->child(10), CardOpenNumber == 11);
        // Eleven for the quest whatever the kind: ten legend cards count as a multi draw.
        s->QuestCompleteCode(1, draw.questKind, 11);
    } else {
        engine::GameObject* one = Child(back, draw.oneContent);
        if (!draw.heroes && one && one->childCount() == 0) DrawCardMake(draw, one, 1, 0);
        if (draw.heroes) HeroBuyPerSetting(one, 0, legend);
        else ArtifactBuyPerSetting(one, 0, legend, 1);
        s->QuestCompleteCode(1, draw.questKind, 1);
    }
    BuyWindowButtonTouch_Close(0);

    // Gathered after the rolls, so that the columns hold the new cards and not the state before
    // the draw.
    if (draw.heroes) param = Columns(*s, {s->HeroData_Save_Key, s->HeroHaveCheck_Key}, param);
    else param = Columns(*s, {s->ArtifactHaveCheck_Key, s->ArtifactData_Save_HaveNumber_Key}, param);
    // Both draw counters go along whichever kind was drawn.
    param = Columns(*s, {s->MainQuestNumber_Key, s->HeroGachaCount_Key, s->ArtifactGachaCount_Key}, param);
    AllItemReset();

    nlohmann::json cards = nlohmann::json::array();
    // Copied into a value of its own, because the next draw clears the list, possibly before the
    // reply has come.
    for (const GachaData& g : GachaList_Log) cards.push_back({{"ID", g.ID}, {"Tier", g.Tier}});
    const std::string logName = draw.logName;
    const std::string table = s->AllDataTableName;
    // Held weakly, as the overlay may be gone by the time the server answers.
    const engine::Weak<engine::GameObject> overlay(LoadingOverlay());
    using platform::server::Client;
    using platform::server::Reply;
    const nlohmann::json columns = param;
    // The lambdas get copies of everything they need, since this method has returned by the time
    // they finish with it. The draw's log is sent from inside the reply, because its type tells
    // whether the update succeeded.
    world().service<GameServer>().client().async(
        [table, columns](Client& c) { return c.updateMyRows(table, columns); },
        [overlay, logName, cards](const Reply& reply) {
            // Taken down before the result is looked at, so a failed update doesn't leave the
            // overlay standing.
            if (engine::GameObject* o = overlay.get()) o->setActive(false);
            // Fetched again instead of captured, and tested, as it may no longer exist.
            Singleton* s = Singleton::instance;
            if (!s) return;
            if (!reply.success) engine::logWarning("lobby", "draw row update failed: ", reply.statusCode);
            const std::string type = logName + (reply.success ? "_소환데이터저장_성공로그" : "_소환데이터저장_실패로그");
            const nlohmann::json log{{"소환", cards}};
            s->world().service<GameServer>().client().async([type, log](Client& c) { return c.insertLog(type, log); },
                                                           [](const Reply&) {});
        });
    HeroGachaRewardView();
    ArtifactGachaRewardView();
}

void MainScene::HeroBuyPerSetting(engine::GameObject* content, int contentNum, bool legendCheck) {
    DrawRoll(HeroDraw(), content, contentNum, legendCheck);
}

void MainScene::ArtifactBuyPerSetting(engine::GameObject* content, int contentNum, bool legendCheck, int) {
    DrawRoll(ArtifactDraw(), content, contentNum, legendCheck);
}

int MainScene::HeroBuyPerSetting_Tier(int tier, engine::GameObject*) { return DrawMember(HeroDraw(), tier); }
int MainScene::ArtifactBuyPerSetting_Tier(int tier, engine::GameObject*) { return DrawMember(ArtifactDraw(), tier); }

// Picks a uniform member of a tier and returns its id, or 0 if there is none. A number j below the
// tier's count is rolled, then the ids are walked up to the j-th member of that tier: if ids 4, 9
// and 12 share it, j = 1 gives 9.
int MainScene::DrawMember(const DrawKind& draw, int tier) {
    Singleton* s = Singleton::instance;
    const std::vector<int>& counts = this->*draw.tierCount;
    if (!s || tier < 1 || tier > 5 || counts[size_t(tier - 1)] <= 0) return 0;
    const int count = counts[size_t(tier - 1)];
    // DrawMemberRoll, when set, replaces the random source. Its result has to lie from 0 to count
    // - 1; anything else ends the walk without a match.
    const int j = DrawMemberRoll ? DrawMemberRoll(count) : world().random().range(0, count);
    int seen = 0;
    const int last = draw.heroes ? s->AllHeroNumber : s->AllArtifactNumber;
    for (int id = 1; id <= last; ++id) {
        // The same test of the tier as the count in DrawPageMake, so the walk meets as many
        // members as were counted.
        if (TierOf(*s, draw.heroes, id) != tier) continue;
        if (seen == j) return id;
        ++seen;
    }
    return 0;
}

// Rolls one card: lays it face down, picks tier and member, draws the face beneath the cover and
// books the result. The collection is changed here at once; turning the card later is just
// display.
void MainScene::DrawRoll(const DrawKind& draw, engine::GameObject* content, int contentNum, bool legendCheck) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::GameObject* back = ResultBack(HeroBuyView);
    Show(back, true);
    Show(HeroBuyAllOpenButton, true);
    Show(HeroBuyOpenAfter_OKButton, false);
    Show(HeroReBuyButton, false);
    Show(content, true);
    // Without a card in this slot the roll goes on: the drawing calls ignore a null card, and the
    // player still gets what was drawn.
    engine::GameObject* card = content && size_t(contentNum) < content->childCount() ? content->child(size_t(contentNum)) : nullptr;
    // Comes before the face is drawn, so that the result isn't seen ahead of the turn.
    DrawCardFaceDown(card, draw.heroes);

    // r is drawn for every card, legend cards included, so the dice run the same way whatever
    // kind is drawn.
    const float r = DrawTierRoll ? DrawTierRoll() : world().random().range(0.0f, 100.0f);
    // A normal roll of 90 is tier 4, above the bound of 85 and within 95. A legend draw gives tier
    // 5 whatever was rolled.
    const int tier = legendCheck ? 5 : GachaTier(r, this->*draw.tierPer);
    const int id = DrawMember(draw, tier);
    // The table check at start-up guarantees members of every tier.
    GAME_CHECK_OR_RETURN(id >= 1);
    // The entry's position is the card's slot, which DrawCardTurn relies on.
    GachaList_Log.emplace_back(id, tier);
    DrawCardFace(card, draw.heroes, id, tier);

    std::vector<int>& newIds = this->*draw.newIds;
    if (draw.heroes) {
        // The first copy sets the flag and leaves HaveNumber alone; each further copy adds one to
        // it. Three copies of a new hero thus end with the flag set and HaveNumber raised by 2.
        if (s->HeroHaveCheck[size_t(id)]) {
            s->HeroData_Save[size_t(id)].HaveNumber += 1;
        } else {
            // The slot makes the card show its "NEW" mark when it is turned.
            if (size_t(contentNum) < newIds.size()) newIds[size_t(contentNum)] = id;
            s->HeroNewOpenViewNum.push_back(id);
            s->HaveHeroNumber += 1;
            s->HeroHaveCheck[size_t(id)] = true;
        }
    } else {
        // The same rule as for heroes: the first copy sets the flag, later ones raise the count.
        if (s->ArtifactHaveCheck[size_t(id)]) {
            s->ArtifactData_Save_HaveNumber[size_t(id)] += 1;
        } else {
            if (size_t(contentNum) < newIds.size()) newIds[size_t(contentNum)] = id;
            s->ArtifactNewOpenViewNum.push_back(id);
            s->HaveArtifactNumber += 1;
            s->ArtifactHaveCheck[size_t(id)] = true;
        }
    }
    std::vector<int>& tiers = this->*draw.tiers;
    int& rolled = this->*draw.tierSetting;
    // Stored in the order of the rolls; DrawCardTurn reads it by card position to choose the
    // effect.
    if (size_t(rolled) < tiers.size()) tiers[size_t(rolled)] = tier;
    rolled += 1;
    // Counts cards and not draws, so a multi draw moves the bonus on by 11, or by 10 for legend
    // cards.
    s->*draw.gachaCount += 1;
    if (draw.heroes) s->SaveKeys({s->HeroData_Save_Key, s->HeroHaveCheck_Key, s->*draw.gachaCountKey});
    else s->SaveKeys({s->ArtifactData_Save_HaveNumber_Key, s->ArtifactHaveCheck_Key, s->*draw.gachaCountKey});
}

void MainScene::HeroGachaRewardView() { DrawGaugeView(HeroDraw()); }
void MainScene::ArtifactGachaRewardView() { DrawGaugeView(ArtifactDraw()); }
void MainScene::HeroGachaRewardButtonTouch() { DrawBonusClaim(HeroDraw()); }
void MainScene::ArtifactGachaRewardButtonTouch() { DrawBonusClaim(ArtifactDraw()); }

// Shows how far a kind has come toward its bonus and enables the claim button once the limit is
// reached. It has to be called again after each change of the counter, as nothing here follows it.
void MainScene::DrawGaugeView(const DrawKind& draw) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::GameObject* reward = Child(Child(world().find(draw.rootName), draw.gaugeName), "GachaReward");
    if (!reward) return;
    const int count = s->*draw.gachaCount;
    const bool full = count >= GachaBonusLimit;
    engine::GameObject* slider = reward->findChild("Slider");
    SetText(Child(slider, "NText"), std::to_string(count) + "/" + std::to_string(GachaBonusLimit));
    // Held at 1 when the count passes the limit: 10 of 40 gives 0.25, while 43 shows "43/40" with
    // a full bar.
    const float value = full ? 1.0f : float(count) / float(GachaBonusLimit);
    // Set without a notification, so drawing the gauge doesn't set off the slider's change
    // handlers.
    if (auto* bar = slider ? slider->getComponent<engine::Slider>() : nullptr) bar->setValueWithoutNotify(value);
    if (auto* fill = Child(slider, "Fill") ? Child(slider, "Fill")->getComponent<engine::Image>() : nullptr) fill->setFillAmount(value);
    engine::GameObject* claim = reward->findChild("ItemBackButton");
    Show(Child(claim, "BackLight"), full);
    SetInteractable(claim, full);
}

// Pays one bonus item for each full limit. The counter is lowered and saved before the item is
// added, and both go to the server in one save.
void MainScene::DrawBonusClaim(const DrawKind& draw) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (s->*draw.gachaCount < GachaBonusLimit) return;
    // Subtracted instead of cleared, so that surplus cards count on: 43 leaves 3, and 85 leaves
    // 45, enough for another claim.
    s->*draw.gachaCount -= GachaBonusLimit;
    s->SaveKey(s->*draw.gachaCountKey);
    s->ItemConnectCode_Add_Save(draw.bonusCode, 1);
    RewardPopupOpen();
    RewardCellsCode(draw.bonusCode, 1);
    RewardGetViewAni();
    AllItemReset();
    // Built after the item was added, so the columns carry the new amounts along with the lowered
    // counter.
    ServerDataSave(Columns(*s, {s->*draw.gachaCountKey}, AllItemParam()), "", false);
    ShopBuyTextColorPriceReset();
    DrawGaugeView(draw);
}

void MainScene::HeroPerViewButtonTouch() { DrawOddsView(HeroDraw()); }
void MainScene::ArtifactPerViewButtonTouch() { DrawOddsView(ArtifactDraw()); }

// Opens the odds panel, which both kinds share, and so fills it anew each time. Each grid is a
// column of the table and its child t is the row of tier t + 1.
void MainScene::DrawOddsView(const DrawKind& draw) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ShopPage_GachaPer;
    s->ButtonSoundSFX();
    engine::GameObject* panel = FirstChild(HeroGachaPerView);
    if (!panel) return;
    panel->setActive(true);
    engine::GameObject* box = panel->findChild("Box");
    engine::GameObject* headers = Child(box, "Grid1");
    for (int c = 0; headers && c < 4 && size_t(c) < headers->childCount(); ++c) SetTerm(headers->child(size_t(c)), draw.oddsHeaders[c]);
    const std::vector<int>& per = this->*draw.tierPer;
    const std::vector<int>& counts = this->*draw.tierCount;
    for (int t = 0; t < 5; ++t) {
        // Gives the cell of this row in the named grid, or nullptr if the grid is missing or too
        // short.
        auto cell = [&](const char* grid) {
            engine::GameObject* g = Child(box, grid);
            return g && size_t(t) < g->childCount() ? g->child(size_t(t)) : nullptr;
        };
        SetTerm(cell("Grid2"), s->LocalizationKey_Tier[size_t(t)]);
        SetText(cell("Grid3"), std::to_string(per[size_t(t)]) + "%");
        SetText(cell("Grid4"), std::to_string(counts[size_t(t)]));
        // The tier's chance is split evenly among its members: 10% over 6 members reads "1.67%". A
        // tier without members reads "0%".
        SetText(cell("Grid5"), GachaMemberOddsText(per[size_t(t)], counts[size_t(t)]));
    }
}

// Hides the panel and gives the back button its shop page meaning again.
void MainScene::HeroGachaPerView_CloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ShopPage;
    s->ButtonSoundSFX();
    Show(FirstChild(HeroGachaPerView), false);
}
