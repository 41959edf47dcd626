/*
 * Prepares and turns the cards of a draw's result. A card gets its cover once, is then laid face
 * down and has its face drawn for each roll, and is turned when the player presses it. Cards are
 * reused from draw to draw, so each step sets the visibility it relies on instead of trusting the
 * last state. Artifact faces simply lie under the cover, while the parts of a hero face are
 * switched off and on by name.
 */
#include "lobby/economy/draws/DrawCards.h"

#include "core/Singleton.h"
#include "core/ui/UiBuild.h"
#include "engine/ui/RectTransform.h"
#include "lobby/economy/shop/ShopWidgets.h"
#include "lobby/shell/artifacts/ArtifactCellScript.h"
#include "lobby/shell/heroes/HeroCell.h"

using namespace shop_ui;

namespace {

// The parts of a hero card the cover hides; the turn shows all but the marks again.
const char* const kHeroFace[] = {"CellBackImage", "HeroImage",         "TierBack",  "CellBackImage_Back",
                                 "HeroImage_WhiteBack", "ClassType", "ElementIcon"};
// Hidden on both kinds of card when laid down. Turning doesn't bring them back; DrawCardTurn
// decides about "NewBack" itself.
const char* const kMarks[] = {"HaveNumberBack", "UpgradeArrowImage", "NewBack"};

// The fallback of 150 x 180 serves a card without a RectTransform.
engine::Vector2 CardSize(engine::GameObject& card) {
    const engine::RectTransform* rt = engine::rectTransformOf(card);
    return rt ? rt->sizeDelta : engine::Vector2{150, 180};
}

}  // namespace

engine::GameObject* DrawCardCoverMake(engine::GameObject& card) {
    const engine::Vector2 size = CardSize(card);
    // A template that brings its own mark keeps it. On a 150 x 180 card the new one sits at (53,
    // 76), near a corner.
    if (!card.findChild("NewBack")) {
        engine::GameObject* mark = ui::MakeImage(&card, "NewBack", {size.x / 2 - 22, size.y / 2 - 14}, {44, 26},
                                                 engine::Color::bytes(230, 60, 60))
                                       ->gameObject();
        ui::MakeText(mark, "Text", {0, 0}, {44, 26}, "NEW", 16);
        mark->setActive(false);
    }
    // Made last and as large as the card, so that it lies over the face.
    engine::GameObject* cover = ui::MakeRect(&card, "BuyBackImage", {0, 0}, size);
    ui::MakeButton(cover, "BackImageN", {0, 0}, size, engine::Color::bytes(60, 70, 110), "?", 40);
    ui::MakeButton(cover, "BackImageL", {0, 0}, size, engine::Color::bytes(170, 120, 40), "?", 40)->gameObject()->setActive(false);
    return cover;
}

void DrawCardFaceDown(engine::GameObject* card, bool heroes) {
    if (!card) return;
    card->setActive(true);
    engine::GameObject* cover = card->findChild("BuyBackImage");
    Show(cover, true);
    Show(Child(cover, "BackImageN"), true);
    for (const char* part : kMarks) Show(card->findChild(part), false);
    if (!heroes) return;
    // The level part is hidden on its own, so it stays hidden even if its parent "HaveNumberBack"
    // is shown again.
    Show(Child(card, "HaveNumberBack/LevelBack"), false);
    for (const char* part : kHeroFace) Show(card->findChild(part), false);
}

// The tier has to be 1 to 5, as it indexes the colour and name tables from zero. `id` isn't tested
// here: a hero's has to be a valid index into HeroDataList, which DrawMember sees to.
void DrawCardFace(engine::GameObject* card, bool heroes, int id, int tier) {
    Singleton* s = Singleton::instance;
    if (!card || !s || tier < 1 || tier > 5) return;
    const size_t t = size_t(tier - 1);
    SetImageColor(card->findChild("CellBackImage"), s->HeroTierColor[t]);
    SetImageColor(card->findChild("TierBack"), s->HeroTierColor_H[t]);
    SetTerm(Child(card, "TierBack/TierText"), s->LocalizationKey_Tier[t]);
    if (!heroes) {
        // The card also carries what it shows, for code that starts from the card itself.
        if (auto* record = card->getComponent<ArtifactCellScript>()) {
            record->ArtifactNumber = id;
            record->ArtifactTier = tier;
        }
        SetSprite(FirstChild(card->findChild("ArtifactImage")), "1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(id));
        SetTerm(card->findChild("NameText"), "ArtifactName" + std::to_string(id));
        return;
    }
    if (auto* record = card->getComponent<HeroCell>()) {
        record->HeroNumber = id;
        record->HeroTier = tier;
    }
    SetSprite(Child(card, "CellBackImage/CellBackImageN"), "1Character/Image_2d/TierImage" + std::to_string(tier) + "_Back");
    SetSprite(FirstChild(card->findChild("HeroImage")), "1Character/Image_2d/CharacterImage" + std::to_string(id));
    const CharacterInfoData& hero = s->HeroDataList[size_t(id)];
    if (auto* icon = Child(card, "ClassType/TypeImage") ? Child(card, "ClassType/TypeImage")->getComponent<engine::Image>() : nullptr)
        s->ClassImageSetting(hero.ClassType, *icon);
    SetTerm(Child(card, "ClassType/TypeText"), hero.ClassType);
    SetTerm(Child(card, "ClassType/NameText"), "캐릭터이름" + std::to_string(id));
    engine::GameObject* elements = card->findChild("ElementIcon");
    // A reused card may still show the element of its previous hero.
    ShowChildren(elements, false);
    const int element = Singleton::HeroElementSetting(hero.Element);
    // A negative index turns into a huge size_t and fails the test like one that is too large,
    // leaving no icon lit.
    if (elements && size_t(element) < elements->childCount()) Show(elements->child(size_t(element)), true);
}

// An artifact card needs just its cover removed; a hero card also gets back the parts that
// DrawCardFaceDown hid.
void DrawCardFaceUp(engine::GameObject* card, bool heroes) {
    if (!card) return;
    Show(card->findChild("BuyBackImage"), false);
    if (!heroes) return;
    for (const char* part : kHeroFace) Show(card->findChild(part), true);
}
