// The honor shop (six heroes for honor coins) and its twin, the boss shop (six artifacts for
// world-boss tickets): one shop told by a table of what differs. Each slot sells a member of its
// tier, drawn anew by the daily reset, once until the next reset.

#include "core/Singleton.h"
#include "core/notices/NoticeSimple_Script.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "lobby/economy/shop/ShopWidgets.h"
#include "lobby/shell/MainScene.h"

using namespace shop_ui;

// Runs two six-slot shops through one set of functions, with pointers to members choosing which
// fields of the scene and the Singleton each shop uses. Short forwarders pick the table, and the
// DailyShop functions read and write through it. DailyShopMake fills the prices and attaches the
// touches, so it has to run before a view or a purchase. A reset draws offers and clears the
// bought flags, a touch remembers the slot and opens the confirm view, and the purchase takes its
// slot from that memory. Offers, bought flags and coins live in the Singleton and outlast the
// page's objects.
struct MainScene::DailyShop {
    bool heroes;
    int MainScene::* typeNumber;
    int backState;
    // Prices by slot, not by tier; DailyShopMake copies them into the scene's own vector, which
    // the later steps read through `price`.
    std::vector<int> prices;
    std::vector<int> MainScene::* price;
    // The position drawn for each slot, paired with `randCount`, which counts the members of that
    // slot's tier already passed during a reset.
    std::vector<int> MainScene::* rand;
    std::vector<int> MainScene::* randCount;
    int MainScene::* buyNumber;
    engine::GameObject* MainScene::* root;
    const char* rootName;
    std::vector<int> Singleton::* offers;
    std::string Singleton::* offersKey;
    std::vector<bool> Singleton::* bought;
    std::string Singleton::* boughtKey;
    int Singleton::* coins;
    const char* coinCode;
    // Names of children in the confirm view: `icon` under the price and `picture` under the item
    // image. AllBuyButtonCode shows the children with these names.
    const char* icon;
    const char* picture;
    const char* cardTemplate;
    // Server columns after the buy checks and the coins: the copies and the ownership.
    std::string Singleton::* copiesKey;
    std::string Singleton::* ownedKey;
};

// Slot k sells tier kSlotTier[k]: two slots for tier 1, then one for each tier 2..5.
static constexpr int kSlotTier[6] = {1, 1, 2, 3, 4, 5};

const MainScene::DailyShop& MainScene::HonorShop() {
    // Built once, on the first call, and shared from then on. The values are matched to the fields
    // by position, so a field added or moved in DailyShop needs the same change in both tables.
    // The prices follow the slots: slots 0 and 1, both tier 1, cost 100 each, and slot 5, tier 5,
    // costs 3000.
    static const DailyShop shop{true,
                                &MainScene::HonorBuyTypeNumber,
                                eMain_ShopPage_Honor,
                                {100, 100, 200, 400, 1000, 3000},
                                &MainScene::HonorHeroPrice,
                                &MainScene::HonorRand,
                                &MainScene::HonorRandCount,
                                &MainScene::HonorBuyNumber,
                                &MainScene::HonorBuyContentRoot,
                                "HonorBuyContentRoot",
                                &Singleton::HonorShopHeroID,
                                &Singleton::HonorShopHeroID_Key,
                                &Singleton::HonorShopHeroBuyCheck,
                                &Singleton::HonorShopHeroBuyCheck_Key,
                                &Singleton::HonorCoinNumber,
                                "HonorCoin",
                                "Honor",
                                "HonorHeroImage",
                                "ETC/HeroCell_A",
                                &Singleton::HeroData_Save_Key,
                                &Singleton::HeroHaveCheck_Key};
    return shop;
}

const MainScene::DailyShop& MainScene::BossShop() {
    // Same field order as the honor table; `false` in front sends the shared functions down their
    // artifact branches.
    static const DailyShop shop{false,
                                &MainScene::BossBuyTypeNumber,
                                eMain_ShopPage_Boss,
                                {5, 5, 10, 20, 50, 150},
                                &MainScene::BossArtifactPrice,
                                &MainScene::BossArtifactRand,
                                &MainScene::BossArtifactRandCount,
                                &MainScene::BossBuyNumber,
                                &MainScene::BossBuyContentRoot,
                                "BossBuyContentRoot",
                                &Singleton::BossShopArtifactID,
                                &Singleton::BossShopArtifactID_Key,
                                &Singleton::BossShopArtifactBuyCheck,
                                &Singleton::BossShopArtifactBuyCheck_Key,
                                &Singleton::WorldBossTicketNumber,
                                "WorldBossTicket",
                                "BossTicket",
                                "BossArtifactImage",
                                "ETC/ArtifactCell",
                                &Singleton::ArtifactData_Save_HaveNumber_Key,
                                &Singleton::ArtifactHaveCheck_Key};
    return shop;
}

namespace {

// The tier of member `id` of the shop's table, or 0 when there is no such member.
int MemberTier(const Singleton& s, bool heroes, int id) {
    // Ids are used directly as indexes and start at 1, so 0 is refused. The id must fit both the
    // declared number of members and the real size of the table, which keeps the lookup inside the
    // vector when the two disagree.
    if (heroes) return id >= 1 && id <= s.AllHeroNumber && size_t(id) < s.HeroDataList.size() ? s.HeroDataList[size_t(id)].Tier : 0;
    return id >= 1 && id <= s.AllArtifactNumber && size_t(id) < s.ArtifactDataList.size() ? s.ArtifactDataList[size_t(id)].등급 : 0;
}

// An offer still holding 0 (no reroll has run, because the very first opening could not read
// the clock) or an id outside the table names nothing: its slot cannot be bought.
bool ValidOffer(const Singleton& s, bool heroes, int id) { return MemberTier(s, heroes, id) >= 1; }

}  // namespace

void MainScene::HonorShopMake() { DailyShopMake(HonorShop()); }
void MainScene::BossShopMake() { DailyShopMake(BossShop()); }
void MainScene::ResetHonorShop() { DailyShopReset(HonorShop()); }
void MainScene::ResetBossShop() { DailyShopReset(BossShop()); }
void MainScene::HonorShopHeroView() { DailyShopView(HonorShop()); }
void MainScene::BossShopArtifactView() { DailyShopView(BossShop()); }
void MainScene::HonorBuyButtonTouch(int num) { DailyShopButtonTouch(HonorShop(), num); }
void MainScene::BossBuyButtonTouch(int num) { DailyShopButtonTouch(BossShop(), num); }
void MainScene::HonorShopHeroBuy() { DailyShopBuy(HonorShop()); }
void MainScene::BossShopArtifactBuy() { DailyShopBuy(BossShop()); }

void MainScene::DailyShopMake(const DailyShop& shop) {
    Singleton* s = Singleton::instance;
    // The confirm button picks the purchase by this number, so it has to differ from the gold
    // exchange's 1 and the free shop's 4.
    this->*shop.typeNumber = shop.heroes ? 2 : 3;
    this->*shop.price = shop.prices;
    this->*shop.root = ShopBack ? ShopBack->find(std::string("ShopScrollView/Viewport/Content/") + shop.rootName) : nullptr;
    engine::GameObject* content = Child(this->*shop.root, "BuyContent");
    for (int i = 0; content && i < 6 && size_t(i) < content->childCount(); ++i) {
        engine::GameObject* slot = content->child(size_t(i));
        // The slot index is captured by value, since the loop variable is gone by the time the
        // button is touched.
        if (shop.heroes) OnClick(slot, [this, i] { HonorBuyButtonTouch(i); });
        else OnClick(slot, [this, i] { BossBuyButtonTouch(i); });
        // Just the slots already bought are disabled here; slots without a valid offer are handled
        // by DailyShopView.
        if (s && (s->*shop.bought)[size_t(i)]) SetInteractable(slot, false);
    }
}

// Called by DailyShopReset for each member of the slot's tier in id order, with `i` as the id less
// one. The count is compared before it is raised, so positions start at 0: with a draw of 2 and a
// tier holding ids 4, 9 and 13, the counts on arrival are 0, 1 and 2, and 13 becomes the offer.
void MainScene::ResetHonorShopRepeatCode(int i, int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num > 5) return;
    if (HonorRand[size_t(num)] == HonorRandCount[size_t(num)]) s->HonorShopHeroID[size_t(num)] = s->HeroDataList[size_t(i + 1)].ID;
    HonorRandCount[size_t(num)] += 1;
}

// The artifact side of the same walk. The counter goes up on every call, matched or not; otherwise
// later members would be compared with a stale position.
void MainScene::ResetBossShopRepeatCode(int i, int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num > 5) return;
    if (BossArtifactRand[size_t(num)] == BossArtifactRandCount[size_t(num)])
        s->BossShopArtifactID[size_t(num)] = s->ArtifactDataList[size_t(i + 1)].ID;
    BossArtifactRandCount[size_t(num)] += 1;
}

void MainScene::DailyShopReset(const DailyShop& shop) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // The work goes in two passes: first a position is drawn for each slot, then one walk over the
    // table turns the positions into ids. This avoids building a list of members for each tier.
    engine::Random& random = world().random();
    const std::vector<int>& counts = shop.heroes ? HeroTierNumP : ArtifactTierNumP;
    std::vector<int>& rand = this->*shop.rand;
    std::vector<int>& passed = this->*shop.randCount;
    // Each slot takes the member at a drawn position, counted from 0 in id order, of its tier;
    // a tier without members keeps the slot's previous offer.
    for (int k = 0; k < 6; ++k) {
        // Counts are indexed from 0 while tiers start at 1, so slot 5, tier 5, reads counts[4].
        // The count has to agree with the table: a position past the last member of the tier is
        // never reached and leaves the old offer standing.
        const int count = counts[size_t(kSlotTier[k] - 1)];
        // DrawMemberRoll, when set, replaces the random source. The two tier 1 slots draw
        // separately and may end up offering the same member.
        rand[size_t(k)] = DrawMemberRoll ? DrawMemberRoll(count) : random.range(0, count);
    }
    // Counts left from the previous reset would shift each comparison, so they restart at 0 before
    // the walk.
    for (int k = 0; k < 6; ++k) passed[size_t(k)] = 0;
    const int last = shop.heroes ? s->AllHeroNumber : s->AllArtifactNumber;
    for (int id = 1; id <= last; ++id) {
        const int tier = MemberTier(*s, shop.heroes, id);
        for (int k = 0; k < 6; ++k) {
            // A tier 1 member passes this test for slots 0 and 1, so each of the two keeps its own
            // count.
            if (kSlotTier[k] != tier) continue;
            if (shop.heroes) ResetHonorShopRepeatCode(id - 1, k);
            else ResetBossShopRepeatCode(id - 1, k);
        }
    }
    std::vector<bool>& bought = s->*shop.bought;
    for (int k = 0; k < 6; ++k) bought[size_t(k)] = false;
    // Offers and bought flags are saved together, as the flags only make sense for the offers they
    // belong to. The server copy is sent by ShopTimeReset once the resets of the three shops are
    // done.
    s->SaveKeys({s->*shop.offersKey, s->*shop.boughtKey});
    DailyShopView(shop);
}

void MainScene::DailyShopCard(const DailyShop& shop, engine::GameObject* cardRoot, int id) {
    if (!cardRoot || !engine::Resources::hasTemplate(shop.cardTemplate)) return;
    // A root holds one card, which is refilled when it exists; making a new one on each refresh
    // would stack cards on top of each other.
    engine::GameObject* card = cardRoot->childCount() > 0 ? cardRoot->child(0) : nullptr;
    if (!card) card = engine::Resources::instantiate(world(), shop.cardTemplate, cardRoot);
    if (!card) return;
    Singleton* s = Singleton::instance;
    const bool valid = s && ValidOffer(*s, shop.heroes, id);
    // Hiding the card also clears away the picture of an earlier offer when the new id names
    // nothing.
    card->setActive(valid);
    if (!valid) return;
    FillShopCard(shop.heroes, card, id);
}

void MainScene::DailyShopView(const DailyShop& shop) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::GameObject* content = Child(this->*shop.root, "BuyContent");
    for (int k = 0; content && k < 6 && size_t(k) < content->childCount(); ++k) {
        engine::GameObject* slot = content->child(size_t(k));
        SetText(slot->findChild("BuyPrice"), std::to_string((this->*shop.price)[size_t(k)]));
        const int id = (s->*shop.offers)[size_t(k)];
        DailyShopCard(shop, slot->findChild("CardRoot"), id);
        // Sets the button both ways, so a slot disabled by a purchase opens again after a reset,
        // provided its offer is valid.
        SetInteractable(slot, ValidOffer(*s, shop.heroes, id) && !(s->*shop.bought)[size_t(k)]);
    }
}

void MainScene::DailyShopButtonTouch(const DailyShop& shop, int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num > 5) return;
    s->BackButtonState = shop.backState;
    s->ButtonSoundSFX();
    // The confirm button passes no slot, so DailyShopBuy relies on this number, and
    // AllBuyWindowButtonTouch on the type set next.
    this->*shop.buyNumber = num;
    BuyTypeNumber = this->*shop.typeNumber;
    // Has to come before the title and card below, because it opens the view and switches its
    // pictures to this shop's.
    AllBuyButtonCode(s->*shop.coins, (this->*shop.price)[size_t(num)], shop.icon, shop.picture);
    engine::GameObject* view = BuyViewPanel();
    engine::GameObject* title = Child(view, "Box/TitleText");
    // The gold exchange puts a localized term on this same title, so the term is replaced before
    // the fixed text is written.
    if (title) engine::LocalizedText::ensure(*title).setTerm("");
    SetText(title, "x 1");
    engine::GameObject* picture = Child(Child(view, "Box/ItemImage"), shop.picture);
    DailyShopCard(shop, Child(picture, "CardRoot"), (s->*shop.offers)[size_t(num)]);
}

void MainScene::DailyShopBuy(const DailyShop& shop) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const int num = this->*shop.buyNumber;
    if (num < 0 || num > 5) return;
    const int price = (this->*shop.price)[size_t(num)];
    const int id = (s->*shop.offers)[size_t(num)];
    // Checked again at the moment of purchase, though the slot button was disabled too: a second
    // confirmation of the same slot stops here, before coins are taken.
    if (!ValidOffer(*s, shop.heroes, id) || (s->*shop.bought)[size_t(num)]) {
        engine::logWarning("lobby", "daily shop slot ", num, " holds no offer to sell: ", id);
        return;
    }
    if (s->*shop.coins < price) {
        if (auto* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);
        return;
    }
    // From here on the purchase is not undone, which is why the checks on slot, offer and coins
    // stand above this line.
    s->ItemConnectCode_Add_Save(shop.coinCode, -price);
    // Empties the reward grid, so it must run before the new card is placed there.
    RewardPopupOpen();
    engine::GameObject* root = RewardRoot.get();
    engine::GameObject* grid = Child(FirstChild(Child(root, "Panel2")), "RewardGrid");
    if (grid && engine::Resources::hasTemplate(shop.cardTemplate))
        if (engine::GameObject* card = engine::Resources::instantiate(world(), shop.cardTemplate, grid)) {
            card->setLocalScale({0.85f, 0.85f, 0.85f});
            FillShopCard(shop.heroes, card, id);
            Show(card->findChild("HaveNumberBack"), false);
        }
    if (shop.heroes) {
        // The first copy sets the ownership flag and raises the number of heroes owned without
        // touching HaveNumber; further copies add to HaveNumber. Buying an unowned hero with
        // HaveNumber 0 leaves it at 0, and buying that hero again makes it 1.
        if (s->HeroHaveCheck[size_t(id)]) {
            s->HeroData_Save[size_t(id)].HaveNumber += 1;
        } else {
            s->HaveHeroNumber += 1;
            s->HeroHaveCheck[size_t(id)] = true;
        }
        s->SaveKeys({s->HeroData_Save_Key, s->HeroHaveCheck_Key});
    } else {
        // The same rule as for heroes, with the copies kept in a vector of their own.
        if (s->ArtifactHaveCheck[size_t(id)]) {
            s->ArtifactData_Save_HaveNumber[size_t(id)] += 1;
        } else {
            s->HaveArtifactNumber += 1;
            s->ArtifactHaveCheck[size_t(id)] = true;
        }
        s->SaveKeys({s->ArtifactData_Save_HaveNumber_Key, s->ArtifactHaveCheck_Key});
    }
    (s->*shop.bought)[size_t(num)] = true;
    // Marked and saved before the server call below, which sends this flag together with the
    // coins, copies and ownership.
    s->SaveKey(s->*shop.boughtKey);
    if (engine::GameObject* content = Child(this->*shop.root, "BuyContent"); content && size_t(num) < content->childCount())
        SetInteractable(content->child(size_t(num)), false);
    RewardGetViewAni();
    AllItemReset();
    const std::string coinsKey = shop.heroes ? s->HonorCoinNumber_Key : s->WorldBossTicketNumber_Key;
    ServerDataSave(Columns(*s, {s->*shop.boughtKey, coinsKey, s->*shop.copiesKey, s->*shop.ownedKey}), "TimeRewardSave",
                   false);
    // Runs after the coins have dropped, so offers that are now too dear turn red.
    ShopBuyTextColorPriceReset();
    Show(BuyViewPanel(), false);
}

// Indexes the tables without a range check; both callers test the id with ValidOffer first.
void MainScene::FillShopCard(bool heroes, engine::GameObject* card, int id) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    if (heroes) {
        SetSprite(FirstChild(card->findChild("HeroImage")), "1Character/Image_2d/CharacterImage" + std::to_string(id));
        // Tiers start at 1 in the table, while the cell functions are given them from 0, so tier 1
        // is passed as 0.
        HeroCellMake_2(card, id, s->HeroDataList[size_t(id)].Tier - 1);
    } else {
        ArtifactPicture(card, id);
        ArtifactCellMake_2(card, id, s->ArtifactDataList[size_t(id)].등급 - 1);
        Show(card->findChild("HaveNumberBack"), false);
    }
    Show(card->findChild("UpgradeArrowImage"), false);
}
