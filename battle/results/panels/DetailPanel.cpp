// The hero detail panel: the six stats, the skill's description and stat lines, tier, class and
// element of a hero on the board or of a hero offered on a purchase card. The panel keeps what
// it shows until the next fill; the code that opens it fills it.

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Fills one panel from two kinds of source. AllDetailInfoReset reads the values a placed hero
// holds; AllDetailInfoReset_Base reads a data row. Both hide the item part, write the stats
// through StatViewCode and end in HeroDetailViewReset, whose last argument says whether the number
// is a hero id or a team slot. DetailViewMake has to run first, since it stores the widgets the
// others write to; a widget it did not find is skipped. Filling does not show the panel, it only
// changes what is on it.
template <class T>
T* ComponentAt(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

void SetText(GameObject* root, const std::string& path, const std::string& text) {
    if (auto* t = ComponentAt<engine::Text>(root, path)) t->setText(text);
}

void SetTerm(GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

// A value rounded half to even at `decimals` places, in single precision as the panel shows it.
std::string Rounded(float value, int decimals) {
    // Places other than 1 and 2 mean whole numbers. At two places 1.256 becomes about 125.6, is
    // rounded to 126 and divided back to 1.26. A tie goes to the even side: with no places 2.5
    // shows as 2 and 3.5 as 4.
    const float scale = decimals == 2 ? 100.0f : decimals == 1 ? 10.0f : 1.0f;
    const float scaled = value * scale;
    // Out of range or not a number: show it as it is rather than convert it.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15f) return engine::text::formatShortest(value);
    const float rounded = static_cast<float>(engine::text::roundHalfEven(scaled));
    return engine::text::formatShortest(rounded / scale);
}

// Cuts towards zero instead of rounding, so 99.9 shows as 99 and a gauge never reads higher than
// it is. The limit comes first because converting a float that does not fit into an integer is
// undefined in C++.
std::string Truncated(float value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e15f) return engine::text::formatShortest(value);
    return engine::text::formatInt(static_cast<long long>(value));
}

}  // namespace

void GameScene::DetailViewMake() {
    engine::World& w = world();
    DetailViewRoot = w.find("DetailViewRoot");
    HeroDetailBack = DetailViewRoot ? DetailViewRoot->findChild("HeroDetailBack") : nullptr;
    // Without the panel the lookups below are skipped, and the fill methods test HeroDetailBack or
    // the part they need before writing.
    if (!HeroDetailBack) {
        engine::logWarning("battle", "영웅 상세창이 없음: DetailViewRoot/HeroDetailBack");
        return;
    }
    StatViewRoot = HeroDetailBack->findChild("StatViewRoot");
    ItemDetailBack = HeroDetailBack->findChild("ItemDetailBack");
    GameObject* viewport = HeroDetailBack->find("SkillBack/SkillScrollView/Viewport");
    // The scrolled content is taken by position, the viewport's first child, and its name does not
    // matter. The two parts inside it are found by name.
    GameObject* content = viewport ? viewport->child(0) : nullptr;
    SkillExpContent = content ? content->findChild("SkillExpContent") : nullptr;
    SkillStatContent = content ? content->findChild("SkillStatContent") : nullptr;
    SkillExpText = SkillExpContent ? SkillExpContent->find("SkillExp/SkillExpText") : nullptr;
    if (auto* x = ComponentAt<engine::Button>(HeroDetailBack, "XButton"))
        x->onClick.add([this] { HeroDetailViewCloseButtonTouch(); });
}

void GameScene::HeroDetailViewCloseButtonTouch() {
    S().ButtonSoundSFX();
    if (HeroDetailBack) HeroDetailBack->setActive(false);
}

// For a placed hero num is the hero id, and the 1 passed on makes the fill look up its team slot.
// The tier is the hero's own, not the one in the data row.
void GameScene::AllDetailInfoReset(HeroInfo* hero, int num) {
    if (!hero) return;
    if (ItemDetailBack) ItemDetailBack->setActive(false);
    StatViewReset(hero);
    HeroDetailViewReset(num, hero->HeroTier, 1);
}

// For a purchase card num is the team slot, and the 0 passed on makes the fill read the hero id
// from that slot. Swapping the two meanings would show another hero's picture and text.
void GameScene::AllDetailInfoReset_Base(const CharacterInfoData& heroData, int num) {
    if (ItemDetailBack) ItemDetailBack->setActive(false);
    StatViewReset_Base(heroData);
    HeroDetailViewReset(num, heroData.Tier, 0);
}

std::array<std::string, 6> GameScene::StatViewTexts(float atk, float atkSpeed, float atkRange, float criChance,
                                                    float criAtk, float maxMp) {
    // The order is that of the stat rows on the panel. The critical chance is already a
    // percentage, so 25 shows as 25%, while the critical attack is a factor: 1.5 is multiplied by
    // 100 and shows as 150%. The last value, the gauge, is cut instead of rounded.
    return {Rounded(atk, 0),
            Rounded(atkSpeed, 2),
            Rounded(atkRange, 1),
            Rounded(criChance, 0) + "%",
            Rounded(criAtk * 100, 0) + "%",
            Truncated(maxMp)};
}

void GameScene::StatViewCode(float atk, float atkSpeed, float atkRange, float criChance, float criAtk, float maxMp) {
    if (!StatViewRoot) return;
    const auto texts = StatViewTexts(atk, atkSpeed, atkRange, criChance, criAtk, maxMp);
    // Row k gets text k, so rearranging the children of StatViewRoot would put values beside the
    // wrong labels. With fewer rows than texts the rest is dropped.
    for (size_t k = 0; k < texts.size() && k < StatViewRoot->childCount(); ++k)
        SetText(StatViewRoot->child(k), "NText", texts[k]);
}

void GameScene::StatViewReset(HeroInfo* hero) {
    // The hero is used without a null test; AllDetailInfoReset has already returned when there is
    // none.
    StatViewCode(hero->HeroATK, hero->CharacterATKSpeed_num, hero->HeroATKRange, hero->CriticalChance,
                 hero->CriticalATK, hero->MaxMp);
    // Only the first two rows, attack and attack speed, are turned white here. The card version
    // resets the first five.
    for (size_t k = 0; StatViewRoot && k < 2 && k < StatViewRoot->childCount(); ++k)
        if (auto* t = ComponentAt<engine::Text>(StatViewRoot->child(k), "NText")) t->setColor(engine::Color::white());
}

void GameScene::StatViewReset_Base(const CharacterInfoData& heroData) {
    StatViewCode(heroData.ATK, heroData.ATKSpeed, heroData.ATKRange, heroData.CriticalChance, heroData.CriticalATK,
                 heroData.MaxMp);
    StatViewColorSetting();
}

void GameScene::StatViewColorSetting() {
    for (size_t k = 0; StatViewRoot && k < 5 && k < StatViewRoot->childCount(); ++k)
        if (auto* t = ComponentAt<engine::Text>(StatViewRoot->child(k), "NText")) t->setColor(engine::Color::white());
}

// Everything on the panel except the stats. It first settles two numbers: h, the hero id, which
// picks the texts and data rows, and slot, the place in the team, which only picks the picture and
// may stay -1.
void GameScene::HeroDetailViewReset(int num, int heroTier, int check) {
    if (!HeroDetailBack) return;
    Singleton& s = S();
    // 1. The hero: a card gives its team slot; a placed hero its id, whose slot is looked up. A
    // hero in no slot (one the team no longer holds) is shown by its id, with its own picture.
    int slot = -1, h = num;
    if (check == 1) {
        // HeroSelectAllNumer is used as the last index, not as a count: a value of 4 searches
        // slots 0 to 4. The array size caps it.
        const int last = std::min(s.HeroSelectAllNumer, static_cast<int>(HeroSelectNumber.size()) - 1);
        for (int i = 0; i <= last; ++i)
            if (HeroSelectNumber[static_cast<size_t>(i)] == num) {
                slot = i;
                break;
            }
    } else if (num >= 0 && num < static_cast<int>(HeroSelectNumber.size())) {
        // If num is 2 and slot 2 holds hero 7, the picture comes from slot 2 and the rest from
        // hero 7.
        slot = num;
        h = HeroSelectNumber[static_cast<size_t>(slot)];
    } else {
        // Returns before anything here is changed, so picture and texts stay those of the previous
        // fill, although the caller has already written the new stats.
        engine::logWarning("battle", "상세창: 팀에 없는 칸 ", num);
        return;
    }
    // Null when the id has no data row. The steps that need the row test it, and the others go on
    // with the id alone.
    const CharacterInfoData* row = h >= 0 && h < static_cast<int>(HeroDataList.size()) ? &HeroDataList[static_cast<size_t>(h)] : nullptr;

    // 2. Picture.
    GameObject* pictureHolder = HeroDetailBack->find("HeroBackImage/HeroImage");
    GameObject* pictureObject = pictureHolder ? pictureHolder->child(0) : nullptr;
    if (auto* picture = pictureObject ? pictureObject->getComponent<engine::Image>() : nullptr) {
        // The team's picture is used when its slot has one; otherwise the picture is named after
        // the hero id.
        if (slot >= 0 && HeroSprite[static_cast<size_t>(slot)]) picture->setSprite(HeroSprite[static_cast<size_t>(slot)]);
        else picture->setSprite("1Character/Image_2d/CharacterImage" + std::to_string(h));
    }

    // 3. Element.
    if (GameObject* icons = HeroDetailBack->find("HeroBackImage/ElementIcon")) {
        // All icons go off first, because the previous hero may have lit another. A negative
        // result from the element lookup is raised to 0 and lights the first icon, while an index
        // past the last finds no child.
        for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(false);
        if (row)
            if (GameObject* shown = icons->child(static_cast<size_t>(std::max(0, Singleton::HeroElementSetting(row->Element)))))
                shown->setActive(true);
    }

    // 4. Skill description, active or passive (a skill gauge of 0 is a passive skill).
    SetTerm(SkillExpText, "SkillExp" + std::to_string(h));
    // Without a data row this is false, so the hero is shown as having an active skill.
    const bool passive = row && row->MaxMp == 0;
    if (SkillExpContent) {
        if (GameObject* p = SkillExpContent->findChild("PassiveText")) p->setActive(passive);
        if (GameObject* a = SkillExpContent->findChild("ActiveText")) a->setActive(!passive);
    }

    // 5. Skill stat lines.
    const HeroSkillStatInfoData* lines =
        h >= 0 && h < static_cast<int>(s.HeroSkillStatList.size()) ? &s.HeroSkillStatList[static_cast<size_t>(h)] : nullptr;
    // At most four lines are written, fewer if the panel has fewer. Each line is either filled or
    // emptied on every pass, so nothing of the previous hero remains.
    for (size_t r = 0; SkillStatContent && r < 4 && r < SkillStatContent->childCount(); ++r) {
        GameObject* line = SkillStatContent->child(r);
        const std::string key = lines ? lines->TransKey[r] : std::string();
        auto* icon = ComponentAt<engine::Image>(line, "SkillStatImage");
        GameObject* label = line->findChild("sText");
        // A line's key is the number of its picture; anything else leaves the line empty.
        std::optional<int> picture;
        // Digits only and at most three of them, so stoi gets a number up to 999 and cannot throw.
        // An empty key is ruled out first, since the digit search would let it pass.
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos && key.size() < 4)
            picture = std::stoi(key);
        if (!picture || *picture >= static_cast<int>(s.HeroSkillStatSprite.size())) {
            // An empty key just means the hero has no such line and stays silent. Only a key that
            // is present but unusable is logged.
            if (!key.empty()) engine::logWarning("battle", "상세창: 알 수 없는 스킬 스탯 키 '", key, "'");
            if (label) {
                // The term is emptied along with the text, so the label is no longer tied to the
                // previous hero's term.
                engine::LocalizedText::ensure(*label).setTerm("");
                if (auto* t = label->getComponent<engine::Text>()) t->setText("");
            }
            SetText(line, "NText", "");
            if (icon && !s.HeroSkillStatSprite.empty()) icon->setSprite(s.HeroSkillStatSprite[0]);
            continue;
        }
        SetTerm(label, "HeroSkillStatExp" + key);
        // lines cannot be null here: without it the key is empty, no picture is found and the loop
        // has already moved on.
        SetText(line, "NText", lines->StatNum[r]);
        if (icon) icon->setSprite(s.HeroSkillStatSprite[static_cast<size_t>(*picture)]);
    }

    // 6. Tier.
    const int t = std::clamp(heroTier, 1, 5);
    // The tier is clamped to 1 to 5 and the tables start at 0, so tier 3 reads entry 2, and a tier
    // of 0 reads entry 0 like tier 1.
    if (auto* back = ComponentAt<engine::Image>(HeroDetailBack, "HeroBackImage/CellBackImage"))
        back->setColor(HeroTierColor[static_cast<size_t>(t - 1)]);
    if (auto* backN = ComponentAt<engine::Image>(HeroDetailBack, "HeroBackImage/CellBackImage/CellBackImageN"))
        backN->setSprite(TierImage[static_cast<size_t>(t - 1)]);
    // This colour list and the tier names below belong to the Singleton and can be shorter than
    // five entries, so the index is checked against their size.
    if (auto* tierBack = ComponentAt<engine::Image>(HeroDetailBack, "TierBack");
        tierBack && t - 1 < static_cast<int>(s.HeroTierColor_H.size()))
        tierBack->setColor(s.HeroTierColor_H[static_cast<size_t>(t - 1)]);
    if (t - 1 < static_cast<int>(s.LocalizationKey_Tier.size()))
        SetTerm(HeroDetailBack->find("TierBack/TierText"), s.LocalizationKey_Tier[static_cast<size_t>(t - 1)]);

    // 7. Class and name.
    if (row) {
        if (auto* type = ComponentAt<engine::Image>(HeroDetailBack, "ClassType/TypeImage")) ClassImageSetting(row->ClassType, type);
        // The class key, in the player's language (the key itself is the Korean name).
        SetText(HeroDetailBack, "ClassType/TypeText", row->ClassType);
        SetTerm(HeroDetailBack->find("ClassType/TypeText"), row->ClassType);
    }
    // The name needs only the id, so it is set even when the hero has no data row and the class
    // above was left as it was.
    SetTerm(HeroDetailBack->find("ClassType/NameText"), "캐릭터이름" + std::to_string(h));
}
