// The draw result view: the cards lie face down; the player turns them one by one or all at
// once, each with an effect and a sound by its tier, then closes the view or draws again the
// same way when the same currency still pays for it.

#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "lobby/economy/draws/DrawCards.h"
#include "lobby/economy/draws/DrawKind.h"
#include "lobby/economy/draws/DrawRules.h"
#include "lobby/economy/draws/HeroBuyEffect_Remove.h"
#include "lobby/economy/shop/ShopWidgets.h"
#include "lobby/shell/MainScene.h"

using namespace shop_ui;

namespace {

// Gives a card's position among its siblings, or -1 for a null or parentless card. DrawRoll fills
// child k with the k-th roll, so the position is also the card's index in GachaList_Log.
int CardIndex(const engine::GameObject* card) {
    const engine::GameObject* parent = card ? card->parent() : nullptr;
    for (size_t i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i) == card) return int(i);
    return -1;
}

}  // namespace

// The handlers of the two kinds differ just in the table they pass on. `num` is 2 for a card of
// the multi view and 1 for the single card.
void MainScene::HeroBuyViewContent_HeroCellTouch(engine::GameObject* card, int num, int buttonNum) {
    DrawCardTouch(HeroDraw(), card, num, buttonNum);
}

void MainScene::ArtifactBuyViewContent_ArtifactCellTouch(engine::GameObject* card, int num, int buttonNum) {
    DrawCardTouch(ArtifactDraw(), card, num, buttonNum);
}

// Turns the pressed card once and, when no card of the draw is left covered, moves the view on to
// its closing buttons. BuyWindowButtonTouch has to have sized the opened flags before, since the
// single branch reads entry 0 without a test.
void MainScene::DrawCardTouch(const DrawKind& draw, engine::GameObject* card, int num, int buttonNum) {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    std::vector<bool>& opened = this->*draw.opened;
    if (num == 2) {
        if (buttonNum < 0 || size_t(buttonNum) >= opened.size()) return;
        // A second press on a turned card repeats neither effect nor sound, but still goes on to
        // the test for completion.
        if (!opened[size_t(buttonNum)]) {
            opened[size_t(buttonNum)] = true;
            DrawCardTurn(draw, card);
        }
        // Bounded by the cards of this draw: after ten legend cards flag 10 stays false and
        // mustn't hold up the end.
        for (int k = 0; k < CardOpenNumber && size_t(k) < opened.size(); ++k)
            if (!opened[size_t(k)]) return;
        DrawAllOpenAfter(draw);
        return;
    }
    if (!opened[0]) {
        opened[0] = true;
        DrawCardTurn(draw, card);
    }
    DrawAllOpenAfter(draw);
}

void MainScene::HeroCellButtonSetActive(engine::GameObject* card) { DrawCardTurn(HeroDraw(), card); }
void MainScene::ArtifactCellButtonSetActive(engine::GameObject* card) { DrawCardTurn(ArtifactDraw(), card); }

// Reveals the card, then plays its effect, sets its mark and plays its sound, all read from the
// roll at the card's position. It doesn't look at the opened flags; callers set those first.
void MainScene::DrawCardTurn(const DrawKind& draw, engine::GameObject* card) {
    const int index = CardIndex(card);
    if (index < 0 || size_t(index) >= GachaList_Log.size()) return;
    DrawCardFaceUp(card, draw.heroes);
    const std::vector<int>& tiers = this->*draw.tiers;
    HeroCardOpenEffectMake(card, tiers[size_t(index)], draw.effectScale);
    // The card brought something new when its id is among this draw's first owners; both copies
    // of a hero new twice in one draw show the mark.
    const int id = GachaList_Log[size_t(index)].ID;
    // Slots of cards that brought nothing new hold 0, which no drawn id can equal because ids
    // start at 1.
    const std::vector<int>& newIds = this->*draw.newIds;
    bool isNew = false;
    for (int k = 0; k < CardOpenNumber && size_t(k) < newIds.size(); ++k) isNew = isNew || newIds[size_t(k)] == id;
    // Set after the face is shown, since DrawCardFaceUp leaves the marks alone.
    Show(card->findChild("NewBack"), isNew);
    CardOpenSound(GachaList_Log[size_t(index)].Tier);
}

// Turns whatever is still covered. The view is shared by both draws, so the kind comes from
// ShownDraw instead of from the button.
void MainScene::HeroBuyAllOpenButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    const DrawKind& draw = ShownDraw();
    engine::GameObject* back = FirstChild(HeroBuyView);
    std::vector<bool>& opened = this->*draw.opened;
    // Button number 1 is the multi draw, 0 the single one.
    if (this->*draw.buttonNumber == 1) {
        engine::GameObject* all = Child(back, draw.allContent);
        for (int k = 0; all && k < CardOpenNumber && size_t(k) < all->childCount(); ++k) {
            // Cards the player has already turned are skipped, so their effects don't play twice.
            if (opened[size_t(k)]) continue;
            opened[size_t(k)] = true;
            DrawCardTurn(draw, all->child(size_t(k)));
        }
    } else if (!opened[0]) {
        opened[0] = true;
        DrawCardTurn(draw, FirstChild(Child(back, draw.oneContent)));
    }
    DrawAllOpenAfter(draw);
}

void MainScene::HeroCellCardAllOpenAfter() { DrawAllOpenAfter(HeroDraw()); }
void MainScene::ArtifactCellCardAllOpenAfter() { DrawAllOpenAfter(ArtifactDraw()); }

// Swaps the button that opens all for the OK button, and offers the draw again if the balance left
// after this one still pays for it.
void MainScene::DrawAllOpenAfter(const DrawKind& draw) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ShopPage_Gacha;
    Show(HeroBuyAllOpenButton, false);
    Show(HeroBuyOpenAfter_OKButton, true);
    Show(HeroReBuyButton, false);
    engine::GameObject* price = Child(HeroReBuyButton, "BuyPrice");
    // The icons are children of the price text; clearing them all keeps the icon of an earlier
    // draw from staying lit.
    ShowChildren(price, false);
    // The same draw again, in the same currency only: a ticket draw never falls back to gems.
    const bool multi = this->*draw.buttonNumber == 1;
    // TicketChangeGemCheck is true after a draw paid with normal tickets. With 7 tickets left
    // after a multi draw, for example, no button appears, however many gems are held.
    const DrawPayment pay = DrawPaymentFor(s->*draw.normal, s->*draw.legend, s->GemNumber, this->*draw.price, multi,
                                           LegendGachaBuyCheck, !TicketChangeGemCheck);
    if (pay.payable()) {
        Show(HeroReBuyButton, true);
        const char* icon = pay.kind == DrawPayment::Gems          ? "Gem"
                           : pay.kind == DrawPayment::LegendTickets ? draw.legendIcon
                                                                    : draw.normalIcon;
        Show(Child(price, icon), true);
        SetText(price, std::to_string(pay.amount));
    }
    ShopBuyTextColorPriceReset();
}

// Goes straight to the purchase with the shop, kind and button number still set from the last
// draw. The payment is tested again there. The old effects have to go first, because new cards
// take the same places.
void MainScene::HeroReBuyButtonTouch() {
    HeroBackEffectRemove();
    BuyWindowButtonTouch();
}

// Ends the draw: releases GachaRunningCheck, which the purchase set, and clears the view for the
// next one.
void MainScene::HeroBuyOpenAfter_OKButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    GachaRunningCheck = false;
    s->BackButtonState = eMain_ShopPage;
    s->ButtonSoundSFX();
    engine::GameObject* back = FirstChild(HeroBuyView);
    Show(back, false);
    // All four contents are hidden because a draw shows its own one but doesn't hide the others.
    for (const char* content : {"HeroBuyViewContent_All", "HeroBuyViewContent_One", "ArtifactBuyViewContent_All",
                                "ArtifactBuyViewContent_One"})
        Show(Child(back, content), false);
    HeroBackEffectRemove();
}

// Empties the root that holds the effects of both kinds. The loop ends when no child is left, so
// it relies on destroy taking the child out at once.
void MainScene::HeroBackEffectRemove() {
    engine::GameObject* root = Child(HeroBuyView, "CardOpenEffectRoot");
    while (root && root->childCount() > 0) world().destroy(root->child(root->childCount() - 1));
}

// Lays the effects of a tier over a card. They hang under a root of their own and not under the
// card, so HeroBackEffectRemove can clear them together.
void MainScene::HeroCardOpenEffectMake(engine::GameObject* trObj, int tier, engine::Vector2 scaleXY) {
    engine::GameObject* root = Child(HeroBuyView, "CardOpenEffectRoot");
    if (!root || !trObj) return;
    auto make = [&](const char* path, bool scaleChildren, float removeAfter) {
        engine::GameObject* effect = engine::Resources::instantiate(world(), path, root);
        if (!effect) return;
        // Position and scale are copied from the card because the effect has a different parent.
        effect->setPosition(trObj->position());
        // Sized like the card as it is drawn (the multi view draws its cards smaller).
        const engine::Vector3 card = trObj->lossyScale(), here = root->lossyScale();
        // Dividing by the root's scale cancels what the effect inherits: a card at 0.6 under a
        // root at 1.2 gives a local scale of 0.5. A root scaled to zero skips the step instead of
        // dividing by it.
        if (here.x != 0 && here.y != 0) effect->setLocalScale({card.x / here.x, card.y / here.y, 1});
        // The draw's own factors fit the effect to the card's shape, 0.98 x 0.96 for heroes and
        // 0.95 x 0.85 for artifacts.
        if (scaleChildren)
            for (size_t i = 0; i < effect->childCount(); ++i) effect->child(i)->setLocalScale({scaleXY.x, scaleXY.y, 0});
        // With 0 the effect stays until HeroBackEffectRemove clears it; otherwise it gets a
        // component that is told the removal time.
        if (removeAfter > 0) effect->addComponent<HeroBuyEffect_Remove>()->RemoveObjectTime(removeAfter);
    };
    // Tiers 3 to 5 each get one effect that stays and one that is removed after a while; tiers 1
    // and 2 take the default and get just the passing one.
    switch (tier) {
        case 3:
            make("99UIEffect/HeroBuyEffect_Tier3", true, 0);
            make("99UIEffect/HeroBuyEffect2", false, 3);
            break;
        case 4:
            make("99UIEffect/HeroBuyEffect_Tier4", true, 0);
            make("99UIEffect/HeroBuyEffect2", false, 3);
            break;
        case 5:
            make("99UIEffect/HeroBuyEffect_Legend", false, 3);
            make("99UIEffect/HeroBuyEffect_Legend2", true, 0);
            break;
        default:
            make("99UIEffect/HeroBuyEffect2", false, 3);
            break;
    }
}

void MainScene::CardOpenSound(int tier) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // One sound of a kind at a time: turning many cards in one frame plays each kind once.
    const int c = tier > 4 ? 1 : 0;
    // While a kind is locked, further cards of that kind are turned without a sound.
    if (SoundLimitCheck[size_t(c)]) return;
    const int slot = c == 1 ? eSound_카드뽑기_전설 : eSound_카드뽑기_일반;
    const float volume = (c == 1 ? 0.33f : 0.42f) * s->SFXVolume;
    s->PlaySFX(s->SoundName_SFX[size_t(slot)], volume, false, 1);
    // Locked until SoundSFX_Limit ends, 0.02 seconds later. Legend and normal cards have separate
    // locks, so one of each can sound together.
    SoundLimitCheck[size_t(c)] = true;
    startRoutine(SoundSFX_Limit(0.02f, c));
}

// Waits and then releases the lock of sound kind `num`.
engine::Routine MainScene::SoundSFX_Limit(float time, int num) {
    co_await engine::wait::realSeconds(time);
    SoundLimitCheck[size_t(num)] = false;
}
