// The shop page's frame: the skeleton built with the lobby, the daily reset on every opening of
// the tab with its countdown, the price refresh, and the confirm view the small shops share.

#include <cstdio>

#include "core/Singleton.h"
#include "core/server/ServerDay.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/economy/shop/ShopTimer.h"
#include "lobby/economy/shop/ShopWidgets.h"
#include "lobby/shell/MainScene.h"

using namespace shop_ui;

// Holds the shop page together: ShopMake finds its parts, ShopTimeReset decides from the server's
// time whether the daily offers are renewed, and the countdown shows the time left until midnight
// on that clock. The small shops open one confirm view through AllBuyButtonCode, and
// AllBuyWindowButtonTouch leads its button back to the shop that opened it. BuyTypeNumber links
// the two, so it has to be set before the player confirms. Price colours are computed from the
// amounts held and need a refresh after each change to them.
std::string ShopCountdown::Tag() const {
    char buf[16];
    // Both numbers are padded to two digits, so 9 hours and 35 minutes become "  09:35"; seven
    // characters and the terminator fit easily in the buffer.
    std::snprintf(buf, sizeof buf, "  %02d:%02d", hours, minutes);
    return buf;
}

std::optional<ShopCountdown> ShopCountdownAt(const std::string& serverTime) {
    long long ms = 0;
    if (serverTime.empty() || !ServerTimeParse(serverTime, ms)) return std::nullopt;
    // Minutes since midnight, with seconds dropped. Adding a day before the second modulo keeps
    // times before the epoch in range: minute -1 becomes 1439, which is 23:59.
    const long long dayMinutes = ((ms / 60000) % (24 * 60) + 24 * 60) % (24 * 60);
    const int h = int(dayMinutes / 60), m = int(dayMinutes % 60);
    // The started hour is taken off separately: at 14:25 this gives 23 - 14 = 9 hours and 60 - 25
    // = 35 minutes.
    if (m > 0) return ShopCountdown{23 - h, 60 - m};
    // On the full hour the formula above would give 60 minutes, so 14:00 is handled here as 10:00
    // and midnight as 24:00.
    return ShopCountdown{24 - h, 0};
}

void MainScene::ShopMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    RedTextColor = engine::Color(1, 0.2f, 0.2f, 1);
    WhiteTextColor = engine::Color(1, 1, 1, 1);
    ShopBack = MenuViewRoot ? MenuViewRoot->findChild("ShopBack") : world().find("ShopBack");
    if (!ShopBack) return;
    // The page is active just while it is being set up; the end of the method hides it again.
    ShopBack->setActive(true);
    ShopTimerText = TextOf(Child(ShopBack, "ShopTimeBack/ShopTimeText"));
    ShopContentRoot = ShopBack->findChild("ShopContentRoot");
    NHeroTicketViewRoot = ShopBack->findChild("NHeroTicketViewRoot");
    LHeroTicketViewRoot = ShopBack->findChild("LHeroTicketViewRoot");
    NArtifactStoneViewRoot = ShopBack->findChild("NArtifactStoneViewRoot");
    LArtifactStoneViewRoot = ShopBack->findChild("LArtifactStoneViewRoot");
    SetText(Child(NHeroTicketViewRoot, "NumText"), std::to_string(s->NormalHeroTicketNumber));
    SetText(Child(LHeroTicketViewRoot, "NumText"), std::to_string(s->LegendHeroTicketNumber));
    SetText(Child(NArtifactStoneViewRoot, "NumText"), std::to_string(s->NormalArtifactStoneNumber));
    SetText(Child(LArtifactStoneViewRoot, "NumText"), std::to_string(s->LegendArtifactStoneNumber));
    HeroShopMake();
    ArtifactShopMake();
    ShopBack->setActive(false);
}

void MainScene::ShopTimerCal(engine::Text* timerText, const std::string& serverTime) {
    const std::optional<ShopCountdown> left = ShopCountdownAt(serverTime);
    // An empty or unreadable time leaves the stored countdown and the text as they were.
    if (!left) {
        engine::logInfo("lobby", "값이 비어있음", serverTime);
        return;
    }
    ShopTimer_Hour = left->hours;
    ShopTimer_Min = left->minutes;
    if (timerText) SetTag(timerText->gameObject(), left->Tag());
}

void MainScene::ShopTimeReset() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Read once and used for the comparison, the countdown and the stored ShopTime, so the three
    // agree even if midnight passes meanwhile.
    const std::string now = ServerTimeGet_R();
    // Only a confirmed new day renews the offers; a failed reading must not, or bought slots would
    // open again.
    if (ServerDayChangeCheck(s->ShopTime, now) != ServerDayChange::NewDay) {
        // The same day, or a clock that could not be read: the stored offers are shown again
        // (the countdown keeps its text when there is no time to count from).
        ShopTimerCal(ShopTimerText, now);
        HonorShopHeroView();
        BossShopArtifactView();
        FreeShopView();
        return;
    }
    ShopTimerCal(ShopTimerText, now);
    // Storing the time is what ends the reset for today: the next opening compares against it and
    // takes the branch above.
    s->ShopTime = now;
    s->SaveKey(s->ShopTime_Key);
    ResetHonorShop();
    ResetBossShop();
    ResetFreeShop();
    // One save after the three resets carries the new time with the offers and flags that belong
    // to it.
    ServerDataSave(Columns(*s, {s->ShopTime_Key, s->HonorShopHeroID_Key, s->HonorShopHeroBuyCheck_Key,
                                s->BossShopArtifactID_Key, s->BossShopArtifactBuyCheck_Key, s->FreeShopBuyCheck_Key}),
                   "ShopResetSave", false);
}

void MainScene::ShopBuyTextColorPriceReset() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const engine::Color red = RedTextColor, white = WhiteTextColor;
    // A draw's gem buttons: the single price, and ten times it for eleven cards.
    auto gemPrices = [&](engine::GameObject* x1, engine::GameObject* x11, int price) {
        engine::GameObject* p1 = Child(x1, "BuyPrice");
        engine::GameObject* p11 = Child(x11, "BuyPrice");
        SetText(p1, std::to_string(price));
        SetText(p11, std::to_string(10 * price));
        SetColor(p1, s->GemNumber < price ? red : white);
        SetColor(p11, s->GemNumber < 10 * price ? red : white);
    };
    gemPrices(HeroBuy_GemBuyButton_X1, HeroBuy_GemBuyButton_X11, HeroBuyPrice);
    // Must follow gemPrices: it replaces the gem price with a ticket count where tickets suffice,
    // and the other order would overwrite that count.
    ShopBuyTextColorPriceReset_Code1(s->NormalHeroTicketNumber, s->LegendHeroTicketNumber, HeroBuy_GemBuyButton_X1,
                                     HeroBuy_GemBuyButton_X11, HeroBuy_TicketBuyButton_X1, HeroBuy_TicketBuyButton_X11);
    gemPrices(ArtifactBuy_GemBuyButton_X1, ArtifactBuy_GemBuyButton_X11, ArtifactBuyPrice);
    ShopBuyTextColorPriceReset_Code1(s->NormalArtifactStoneNumber, s->LegendArtifactStoneNumber,
                                     ArtifactBuy_GemBuyButton_X1, ArtifactBuy_GemBuyButton_X11,
                                     ArtifactBuy_TicketBuyButton_X1, ArtifactBuy_TicketBuyButton_X11);
    auto offers = [&](engine::GameObject* root, const std::vector<int>& prices, int held, int count) {
        engine::GameObject* content = Child(root, "BuyContent");
        // Also bounded by the size of the price list, so a shop whose prices are not filled in yet
        // is skipped.
        for (int i = 0; content && i < count && size_t(i) < content->childCount() && size_t(i) < prices.size(); ++i)
            SetColor(content->child(size_t(i))->findChild("BuyPrice"), held < prices[size_t(i)] ? red : white);
    };
    // The lists are matched to the buttons by position; gold has five entries but three offers.
    offers(GoldBuyContentRoot, GoldBuyGemCost, s->GemNumber, 3);
    offers(HonorBuyContentRoot, HonorHeroPrice, s->HonorCoinNumber, 6);
    offers(BossBuyContentRoot, BossArtifactPrice, s->WorldBossTicketNumber, 6);
}

void MainScene::ShopBuyTextColorPriceReset_Code1(int N_TicketNum, int L_TicketNum, engine::GameObject* gemBuyButtonX1,
                                                 engine::GameObject* gemBuyButtonX11,
                                                 engine::GameObject* ticketBuyButtonX1,
                                                 engine::GameObject* ticketBuyButtonX11) {
    // A gem button's price shows the gem icon (child 0) or, once tickets cover it, the ticket
    // icon (child 1) with the tickets it takes.
    auto face = [this](engine::GameObject* button, bool ticket, const char* count) {
        engine::GameObject* price = Child(button, "BuyPrice");
        if (!price || price->childCount() < 2) return;
        Show(price->child(0), !ticket);
        Show(price->child(1), ticket);
        // Without enough tickets the text and colour stay as gemPrices set them.
        if (!ticket) return;
        SetText(price, count);
        SetColor(price, WhiteTextColor);
    };
    // Each button is judged by itself: with 4 normal tickets the single draw shows the ticket face
    // and the draw of eleven, which takes 10, stays on gems.
    face(gemBuyButtonX1, N_TicketNum >= 1, "1");
    face(gemBuyButtonX11, N_TicketNum >= 10, "10");
    // A legend button keeps its count and only turns red when the tickets do not cover it.
    auto legend = [this](engine::GameObject* button, bool payable, const char* count) {
        engine::GameObject* price = Child(button, "BuyPrice");
        if (payable) SetText(price, count);
        SetColor(price, payable ? WhiteTextColor : RedTextColor);
    };
    legend(ticketBuyButtonX1, L_TicketNum >= 1, "1");
    legend(ticketBuyButtonX11, L_TicketNum >= 10, "10");
}

// Looked up anew on each call instead of being kept in a field; callers have to allow for a null
// result.
engine::GameObject* MainScene::BuyViewPanel() const { return FirstChild(Child(ShopContentRoot, "BuyView")); }

// Opens the view for any of the small shops, given the amount held and the price. It also undoes
// what an earlier opening changed, so a shop makes its own adjustments after this call.
void MainScene::AllBuyButtonCode(int num, int price, const std::string& priceImage, const std::string& name) {
    engine::GameObject* view = BuyViewPanel();
    if (!view) return;
    view->setActive(true);
    engine::GameObject* images = view->find("Box/ItemImage");
    engine::GameObject* priceText = view->find("Box/BuyPrice");
    // Pictures and icons of the other shops are hidden first; then the two children named by the
    // caller are shown.
    ShowChildren(images, false);
    ShowChildren(priceText, false);
    Show(Child(priceText, priceImage.c_str()), true);
    Show(Child(images, name.c_str()), true);
    SetText(priceText, std::to_string(price));
    Show(priceText, true);
    const bool payable = num >= price;
    SetColor(priceText, payable ? WhiteTextColor : RedTextColor);
    engine::GameObject* confirm = view->find("Box/BuyWindowButton");
    // An amount equal to the price is enough. The button keeps this state while the view is open,
    // so the purchase functions test the amount again.
    SetInteractable(confirm, payable);
    engine::GameObject* question = view->find("Box/AText");
    SetTerm(question, "구매하겠습니까");
    if (engine::Text* t = TextOf(question)) t->alignment = engine::TextAnchor::LowerCenter;
    // Child 0 is the label for a paid purchase; the free shop swaps in child 1, and this swaps it
    // back.
    if (confirm && confirm->childCount() >= 2) {
        Show(confirm->child(0), true);
        Show(confirm->child(1), false);
    }
    Show(view->find("Box/ExpImageButton"), false);
}

void MainScene::AllBuyWindowButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    // The type numbers are filled in by the shops' Make functions as 1 for gold, 2 for honor, 3
    // for boss and 4 for free. They must stay distinct, since the first match wins.
    if (BuyTypeNumber == GoldBuyTypeNumber) GoldBuy();
    else if (BuyTypeNumber == HonorBuyTypeNumber) HonorShopHeroBuy();
    else if (BuyTypeNumber == BossBuyTypeNumber) BossShopArtifactBuy();
    else if (BuyTypeNumber == FreeBuyTypeNumber) FreeShopBuy();
}

void MainScene::BuyViewCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Opening an offer moved the back button state to that shop's own value; closing returns it to
    // the shop page.
    s->BackButtonState = eMain_ShopPage;
    s->ButtonSoundSFX();
    Show(BuyViewPanel(), false);
}
