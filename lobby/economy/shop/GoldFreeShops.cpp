// The gold exchange (gems for gold, as often as the gems last) and the free shop (two free
// rewards between two daily resets).

#include "core/Singleton.h"
#include "core/notices/NoticeSimple_Script.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/economy/shop/ShopWidgets.h"
#include "lobby/shell/MainScene.h"

using namespace shop_ui;

namespace {

// Handles the shop's two simplest trades and the reward popup they share with the daily shops.
// Both Make functions attach touches to the slots; a gold offer or the first free slot then opens
// the common confirm view, whose button comes back to GoldBuy or FreeShopBuy. The second free slot
// skips that view and pays at once. Payouts follow one path: open and empty the popup, change the
// amounts, add the cells, then save. Gold can be bought repeatedly, while FreeShopBuyCheck closes
// a free slot until the next reset.
struct FreeSlot {
    int gems;
    int gold;
};
// Indexed by slot: slot 0 pays 100 gems and 1000 gold, slot 1 pays half of each.
constexpr FreeSlot kFreeSlots[2] = {{100, 1000}, {50, 500}};

}  // namespace

void MainScene::RewardPopupOpen() {
    engine::GameObject* root = RewardRoot.get();
    engine::GameObject* panel = root ? root->findChild("Panel2") : nullptr;
    if (!panel) return;
    panel->setActive(true);
    // Clears the cells of the previous reward. The loop depends on destroy taking a cell out of
    // the grid at once; otherwise childCount would not fall and the loop would not end.
    if (engine::GameObject* grid = Child(FirstChild(panel), "RewardGrid"))
        while (grid->childCount() > 0) world().destroy(grid->child(grid->childCount() - 1));
}

void MainScene::GoldShopMake() {
    // Five entries, of which the first three are offered; the touch and the purchase refuse other
    // indexes. Each offer gives 20 gold for a gem, as in 2000 / 100.
    GoldBuyGemCost = {100, 1000, 10000, 0, 0};
    GoldBuyGetCost = {2000, 20000, 200000, 0, 0};
    GoldBuyTypeNumber = 1;
    GoldBuyContentRoot = ShopBack ? ShopBack->find("ShopScrollView/Viewport/Content/GoldBuyContentRoot") : nullptr;
    engine::GameObject* content = Child(GoldBuyContentRoot, "BuyContent");
    for (int i = 0; content && i < 3 && size_t(i) < content->childCount(); ++i) {
        engine::GameObject* offer = content->child(size_t(i));
        OnClick(offer, [this, i] { GoldBuyButtonTouch(i); });
        SetText(offer->findChild("BuyPrice"), Singleton::GetThousandCommaText(GoldBuyGemCost[size_t(i)]));
        SetTag(offer->findChild("GetNumberText"), Singleton::GetThousandCommaText(GoldBuyGetCost[size_t(i)]));
    }
    // One confirm button serves the four shops; BuyTypeNumber says which.
    if (engine::GameObject* view = BuyViewPanel())
        OnClick(view->find("Box/BuyWindowButton"), [this] { AllBuyWindowButtonTouch(); });
}

void MainScene::GoldBuyButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num > 2) return;
    s->BackButtonState = eMain_ShopPage_Gold;
    s->ButtonSoundSFX();
    GoldBuyNumber = num;
    BuyTypeNumber = GoldBuyTypeNumber;
    // Offers count from 0 but their pictures from 1, so offer 0 shows GoldImage1.
    AllBuyButtonCode(s->GemNumber, GoldBuyGemCost[size_t(num)], "Gem", "GoldImage" + std::to_string(num + 1));
    engine::GameObject* title = Child(BuyViewPanel(), "Box/TitleText");
    SetTerm(title, "골드테그");
    SetTag(title, Singleton::GetThousandCommaText(GoldBuyGetCost[size_t(num)]));
}

void MainScene::GoldBuy() {
    Singleton* s = Singleton::instance;
    if (!s || GoldBuyNumber < 0 || GoldBuyNumber > 2) return;
    const int gems = GoldBuyGemCost[size_t(GoldBuyNumber)], gold = GoldBuyGetCost[size_t(GoldBuyNumber)];
    // The gems are checked on each confirmation because the view stays open. With 2500 gems and
    // the offer for 1000, two exchanges leave 500 and the third is refused with a notice.
    if (s->GemNumber < gems) {
        if (auto* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);
        return;
    }
    s->ItemConnectCode_Add_Save("Gem", -gems);
    s->ItemConnectCode_Add_Save("Gold", gold);
    RewardPopupOpen();
    RewardCellsCode("Gold", gold);
    RewardGetViewAni();
    AllItemReset();
    ServerDataSave(AllItemParam(), "TimeRewardSave", false);
    // The view stays open for another exchange; its price keeps its colour until it is opened again.
    ShopBuyTextColorPriceReset();
}

void MainScene::FreeShopMake() {
    Singleton* s = Singleton::instance;
    FreeBuyTypeNumber = 4;
    FreeBuyContentRoot = ShopBack ? ShopBack->find("ShopScrollView/Viewport/Content/FreeBuyContentRoot") : nullptr;
    engine::GameObject* content = Child(FreeBuyContentRoot, "BuyContent");
    for (int i = 0; content && i < 2 && size_t(i) < content->childCount(); ++i) {
        engine::GameObject* slot = content->child(size_t(i));
        OnClick(slot, [this, i] { FreeShopBuyButtonTouch(i); });
        if (s && s->FreeShopBuyCheck[size_t(i)]) SetInteractable(slot, false);
    }
}

// Slot 1 is paid straight away; slot 0 goes through the confirm view. Other numbers do nothing
// beyond the button sound.
void MainScene::FreeShopBuyButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (num == 1) {
        FreeRewardCode(1);
        return;
    }
    if (num != 0) return;
    s->BackButtonState = eMain_ShopPage_Free;
    FreeBuyNumber = 0;
    BuyTypeNumber = FreeBuyTypeNumber;
    // With a price of 0 the confirm button is usable even when no tickets are held; the ticket
    // count merely fills the parameter.
    AllBuyButtonCode(s->WorldBossTicketNumber, 0, "BossTicket", "FreeBoxImage");
    engine::GameObject* view = BuyViewPanel();
    // AllBuyButtonCode has just shown the price, so it is hidden afterwards. The changes to the
    // price, button label and alignment made here are put back by that function the next time a
    // shop opens the view.
    Show(Child(view, "Box/BuyPrice"), false);
    engine::GameObject* title = Child(view, "Box/TitleText");
    if (title) engine::LocalizedText::ensure(*title).setTerm("");
    SetText(title, "FREE");
    if (engine::GameObject* confirm = Child(view, "Box/BuyWindowButton"); confirm && confirm->childCount() >= 2) {
        Show(confirm->child(0), false);
        Show(confirm->child(1), true);
    }
    engine::GameObject* question = Child(view, "Box/AText");
    SetTerm(question, "ShopFreeMessage");
    if (engine::Text* t = TextOf(question)) t->alignment = engine::TextAnchor::MiddleCenter;
}

void MainScene::FreeShopBuy() {
    // The overlay goes up before the reward is tried; FreeRewardCode takes it down again when it
    // refuses the slot.
    if (engine::GameObject* overlay = LoadingOverlay()) overlay->setActive(true);
    Show(BuyViewPanel(), false);
    FreeRewardCode(FreeBuyNumber);
}

// Both the direct slot and the confirmed one end here, so the range and the once-only rule are
// enforced in one place.
void MainScene::FreeRewardCode(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Each slot pays once between two resets, whoever asks (the shop, or the refill panel's
    // free grant): a second call would hand out the reward again.
    if (num < 0 || num > 1 || s->FreeShopBuyCheck[size_t(num)]) {
        engine::logWarning("lobby", "free slot not available: ", num);
        if (engine::GameObject* overlay = LoadingOverlay()) overlay->setActive(false);
        return;
    }
    const FreeSlot& slot = kFreeSlots[num];
    RewardPopupOpen();
    s->ItemConnectCode_Add_Save("Gem", slot.gems);
    s->ItemConnectCode_Add_Save("Gold", slot.gold);
    RewardCellsCode("Gem", slot.gems);
    RewardCellsCode("Gold", slot.gold);
    RewardGetViewAni();
    AllItemReset();
    // The flag is set and saved in the same call that pays, so the next call for this slot is
    // refused by the test above.
    s->FreeShopBuyCheck[size_t(num)] = true;
    s->SaveKey(s->FreeShopBuyCheck_Key);
    if (engine::GameObject* content = Child(FreeBuyContentRoot, "BuyContent");
        content && size_t(num) < content->childCount())
        SetInteractable(content->child(size_t(num)), false);
    // The flag travels in the same save as the item amounts, so the server receives the payout
    // together with the mark that it was taken.
    ServerDataSave(Columns(*s, {s->FreeShopBuyCheck_Key}, AllItemParam()), "Save", false);
    ShopBuyTextColorPriceReset();
}

// Reopens both slots and refreshes their buttons. Sending the flags to the server is left to
// ShopTimeReset.
void MainScene::ResetFreeShop() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->FreeShopBuyCheck[0] = false;
    s->FreeShopBuyCheck[1] = false;
    s->SaveKey(s->FreeShopBuyCheck_Key);
    FreeShopView();
}

void MainScene::FreeShopView() {
    Singleton* s = Singleton::instance;
    engine::GameObject* content = Child(FreeBuyContentRoot, "BuyContent");
    // Sets each button in both directions, unlike FreeShopMake, which only disables; after a reset
    // this is what makes the slots usable again.
    for (int i = 0; s && content && i < 2 && size_t(i) < content->childCount(); ++i)
        SetInteractable(content->child(size_t(i)), !s->FreeShopBuyCheck[size_t(i)]);
}
