// The stat area of the hero info panel: five merge-grade tabs, six stat rows for the chosen grade
// at the hero's level, "+" previews of the next level, and the skill card.

#include <algorithm>
#include <cmath>

#include "core/Singleton.h"
#include "core/tables/CSVReader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using engine::text::formatGeneral;
using engine::text::formatInt;
using namespace page;

namespace {

// Same order as the rows and as the values in HeroSelectStat: attack, attack speed, range,
// critical chance, critical damage and mana.
const char* const kStatIcons[6] = {"btn_icon_battle", "btn_icon_sword_1", "btn_icon_archer",
                                   "btn_icon_goal",   "btn_icon_blast",   "btn_icon_water"};

// Drops the fraction instead of rounding, so 12.9 shows as "12".
std::string Trunc(float v) { return formatInt(static_cast<long long>(std::trunc(v))); }

}  // namespace

// Grows by a fixed amount per grade and rounds to two decimals, with exact halves going to the
// even digit. Base 0.8 with a step of 0.1 at grade 3 gives 1.
float MainScene::GradeCal_float_2(float base, float up, int grade) {
    const float v = (float(grade - 1) * up + base) * 100.0f;
    return float(engine::text::roundHalfEven(v)) / 100.0f;
}

// Grows by a factor per grade and rounds to one decimal: base 2 with factor 1.5 at grade 3 gives
// 4.5. With a factor of 1 it only rounds, which is how the range uses it.
float MainScene::GradeCal_float_1(float base, float up, int grade) {
    const float v = std::pow(up, float(grade - 1)) * base * 10.0f;
    return float(engine::text::roundHalfEven(v)) / 10.0f;
}

// Finds and fills the fixed parts of the stat area and skill card once. It needs the canvas from
// HeroInfoViewObjectsMake, and the other methods here rely on the members it sets.
void MainScene::HeroUpgradeMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    HeroSelectGradeNum = 1;
    TapTextColor = engine::Color(0.6f, 0.8f, 1, 1);
    // The canvas's first child is the info panel, and the first child of that is the window.
    GameObject* window = Child(Child(world().find("HeroInfoViewRoot"), 0), 0);
    GameObject* statRoot = Find(window, "HeroStatRoot");
    StatViewRoot = Find(statRoot, "StatViewRoot");
    for (size_t i = 0; i < 6; ++i) {
        GameObject* row = Child(StatViewRoot, i);
        if (i < s->LocalizationKey_StatName.size()) SetTerm(Find(row, "sText"), s->LocalizationKey_StatName[i]);
        GameObject* icon = Find(row, "StatImageBack/StatImage");
        SetSprite(icon, std::string("1Character/StatImage/") + kStatIcons[i]);
        // Shows the small mark on the attack speed icon; the other rows keep theirs hidden.
        if (i == 1) Show(Child(icon, 0), true);
    }
    GameObject* content = Child(Child(Find(window, "SkillBack/SkillScrollView"), 0), 0);
    SkillStatContent = Find(content, "SkillStatContent");
    SkillExpContent = Find(content, "SkillExpContent");
    GradeButtonRoot = Find(statRoot, "GradeButtonRoot/TapGrid");
    for (size_t i = 0; i < 5; ++i) {
        GameObject* tab = Child(GradeButtonRoot, i);
        GameObject* text = Find(tab, "GradeText");
        SetText(text, std::to_string(i + 1));
        SetColor(text, TapTextColor);
        // Comes after the colour, because TapTextColor has an alpha of 1 and would undo the
        // dimming.
        SetAlpha(text, 0.5f);
        OnClick(tab, [this, tab, i] { HeroGradeStatButtonTouch(tab, int(i)); });
    }
    // The last tab is the highest merge grade.
    SetText(Find(Child(GradeButtonRoot, 4), "GradeText"), "M");
    // Matches the starting grade of 1 set above, so the marked tab and the shown numbers agree.
    Show(Find(Child(GradeButtonRoot, 0), "SelectImage"), true);
    SetAlpha(Find(Child(GradeButtonRoot, 0), "GradeText"), 1);

    HeroOptionMake();
}

// Tabs count from 0 and grades from 1, so the third tab shows grade 3. All tabs are dimmed before
// the tapped one is lit, which leaves exactly one marked whichever was lit before.
void MainScene::HeroGradeStatButtonTouch(GameObject* tab, int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    num = std::clamp(num, 0, 4);
    HeroSelectGradeNum = num + 1;
    HeroSelectStat(num + 1);
    for (size_t i = 0; GradeButtonRoot && i < GradeButtonRoot->childCount(); ++i) {
        Show(Find(GradeButtonRoot->child(i), "SelectImage"), false);
        SetAlpha(Find(GradeButtonRoot->child(i), "GradeText"), 0.5f);
    }
    Show(Find(tab, "SelectImage"), true);
    SetAlpha(Find(tab, "GradeText"), 1);
    HeroUpgradeValueView(HeroSelectGradeNum);
}

// Fills the six values for the selected hero at grade g. An id outside either table leaves the old
// texts in place. A hero without a save entry is shown as level 1.
void MainScene::HeroSelectStat(int g) {
    Singleton* s = Singleton::instance;
    const int h = SelectHeroNum;
    if (!s || h <= 0 || size_t(h) >= s->HeroDataList.size() || size_t(h) >= s->HeroStatIncValue.size()) return;
    g = std::clamp(g, 1, 5);
    const CharacterInfoData& r = s->HeroDataList[size_t(h)];
    const HeroDataSave* save = HeroSaveOf(h);
    // The number of level-ups so far: level 1 gives 0, and level 4 adds three speed increments to
    // the first value before the grade is applied.
    const float steps = float((save ? save->Level : 1) - 1);
    const float up = float(g - 1);
    // Grade 1 raises the factor to the power 0 and so shows the base value. Attack 50 with factor
    // 2 at grade 3 gives 200. Critical damage is stored as a ratio, so 1.5 becomes "150%", while
    // critical chance is already in percent.
    const std::string values[6] = {
        Trunc(r.ATK * std::pow(r.ATK_UpValue, up)),
        formatGeneral(GradeCal_float_2(r.ATKSpeed_First + s->HeroStatIncValue[size_t(h)][eATKSpeed][size_t(g)] * steps,
                                       r.ATKSpeed_UpValue, g)),
        formatGeneral(GradeCal_float_1(r.ATKRange, 1, g)),
        Trunc(r.CriticalChance * std::pow(r.CriticalChance_UpValue, up)) + "%",
        Trunc(r.CriticalATK * std::pow(r.CriticalATK_UpValue, up) * 100.0f) + "%",
        Trunc(r.MaxMp),
    };
    for (size_t i = 0; i < 6; ++i) SetText(Find(Child(StatViewRoot, i), "StatText"), values[i]);
}

// Shows what the next level adds, but only for an owned entry with enough copies that is below the
// level cap.
void MainScene::HeroUpgradeValueView(int g) {
    Singleton* s = Singleton::instance;
    const int h = SelectHeroNum;
    const HeroDataSave* save = HeroSaveOf(h);
    const int need = save ? HeroNeedOf(save->Level) : 0;
    const bool preview = s && save && need > 0 && save->HaveNumber / need >= 1 && save->Level < HeroMaxLevel &&
                         size_t(h) < s->HeroStatIncValue.size();
    // The rows for attack, attack speed and critical damage, in the order in which they are filled
    // below.
    GameObject* rows[3] = {Find(Child(StatViewRoot, 0), "StatPlusText"), Find(Child(StatViewRoot, 1), "StatPlusText"),
                           Find(Child(StatViewRoot, 4), "StatPlusText")};
    // Runs in both cases, so previews left by the hero shown before disappear when this one has
    // none.
    for (GameObject* r : rows) Show(r, preview);
    if (!preview) return;
    const auto& inc = s->HeroStatIncValue[size_t(h)];
    const size_t grade = size_t(std::clamp(g, 1, 5));
    // Rounded down so the preview does not promise more than the increment: attack 3.27 shows
    // "+3.2" and speed 0.058 shows "+0.05". Critical damage is only turned into percent, so 0.25
    // shows "+25".
    SetText(rows[0], "+" + formatGeneral(std::floor(inc[eATK][grade] * 10.0f) / 10.0f));
    SetText(rows[1], "+" + formatGeneral(std::floor(inc[eATKSpeed][grade] * 100.0f) / 100.0f));
    SetText(rows[2], "+" + formatGeneral(inc[eCriticalATK][grade] * 100.0f));
}

// Fills the skill card for the selected hero. Text and icons are found by hero id alone, while the
// stat rows come from the skill table.
void MainScene::HeroSkillExpView() {
    Singleton* s = Singleton::instance;
    const int h = SelectHeroNum;
    if (!s) return;
    SetTerm(Find(SkillExpContent, "SkillExp/SkillExpText"), "SkillExp" + std::to_string(h));
    const std::string icon = "1Character/Skill/IconImage/Skill_Icon" + std::to_string(h);
    for (const char* path : {"SkillImage", "SkillImage/SkillImage1", "SkillImage/SkillImage1/SkillImage2"})
        SetSprite(Find(SkillExpContent, path), icon);
    // A skill counts as active when the hero has a mana maximum other than 0. An id outside the
    // table falls to passive.
    const bool active = h > 0 && size_t(h) < s->HeroDataList.size() && s->HeroDataList[size_t(h)].MaxMp != 0;
    Show(Find(SkillExpContent, "ActiveText"), active);
    Show(Find(SkillExpContent, "PassiveText"), !active);

    // Without a table entry this is null, every key below is then empty, and all four rows are
    // blanked.
    const HeroSkillStatInfoData* lines =
        h > 0 && size_t(h) < s->HeroSkillStatList.size() ? &s->HeroSkillStatList[size_t(h)] : nullptr;
    // Picture 0 of the list serves as the blank one; with an empty list the icon keeps what it
    // had.
    auto blankIcon = [&](GameObject* o) {
        if (auto* i = o ? o->getComponent<engine::Image>() : nullptr; i && !s->HeroSkillStatSprite.empty())
            i->setSprite(s->HeroSkillStatSprite[0]);
    };
    for (size_t i = 0; i < 4; ++i) {
        GameObject* row = Child(SkillStatContent, i);
        GameObject* image = Find(row, "SkillStatImage");
        const std::string key = lines ? lines->TransKey[i] : std::string();
        // The rows are reused from hero to hero, so an unused one has to be emptied, not just
        // skipped.
        if (key.empty()) {
            SetText(Find(row, "sText"), "");
            SetText(Find(row, "NText"), "");
            blankIcon(image);
            continue;
        }
        // The key serves twice: "3" gives the term "HeroSkillStatExp3" and, parsed as a number,
        // picture 3. A bad number costs only the icon, as the text and value are set before it is
        // checked.
        SetTerm(Find(row, "sText"), "HeroSkillStatExp" + key);
        SetText(Find(row, "NText"), lines->StatNum[i]);
        // A key that names no icon shows the blank one; the table check keeps shipped keys valid.
        const std::optional<int> n = CSVReader::ParseInt(key);
        if (!n || *n < 0 || size_t(*n) >= s->HeroSkillStatSprite.size() || !s->HeroSkillStatSprite[size_t(*n)]) {
            engine::logWarning("lobby", "스킬 스탯 키가 아이콘에 없음: ", key);
            blankIcon(image);
        } else if (auto* img = image ? image->getComponent<engine::Image>() : nullptr) {
            img->setSprite(s->HeroSkillStatSprite[size_t(*n)]);
        }
    }
}
