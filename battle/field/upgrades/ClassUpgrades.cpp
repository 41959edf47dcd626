// The class-upgrade panel: one row per distinct class of the team, each bought with battle gold
// up to level 10; every level adds 35 % of the table attack to the heroes of that class.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// A null root, a path that isn't found or an object without a Text all give null, so callers test
// the result and skip only that label.
engine::Text* TextAt(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<engine::Text>() : nullptr;
}

// Does nothing when the object or its button is missing, so a partly built scene still loads with
// that button inert.
void OnClick(GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

// Takes a fraction: level 3 at 0.35 per level comes in as 1.05 and reads "+105%".
std::string Percent(float value) { return "+" + engine::text::formatGeneral(value * 100) + "%"; }

}  // namespace

// The price of the next level grows linearly: 100 at level 0, 200 at level 1, 1000 at level 9, so
// a full row costs 5500. A row outside the list is priced as level 0.
int GameScene::UpgradeRowPrice(int row) const {
    const int level = row >= 0 && row < static_cast<int>(ClassUpgradeDataList.size()) ? ClassUpgradeDataList[row].Level : 0;
    return UpgradePrice + UpgradePrice_UpValue * level;
}

void GameScene::UpgradeMake() {
    // 1. Bonus and prices.
    UpgradeValue = 0.35f;
    // Both price fields must be set before the cells are built, because UpgradeRowPrice reads them
    // for the price text.
    UpgradePrice = 100;
    UpgradePrice_UpValue = 100;

    // 2. The team's distinct classes, in the global manager's order.
    ClassUpgradeDataList.clear();
    // The position in this list is the row number used by prices and clicks. Empty names are left
    // out, so it can differ from the position in HeroClassUpgrade. Each row copies UpgradeValue,
    // which therefore has to be set first.
    for (const std::string& c : S().HeroClassUpgrade)
        if (!c.empty()) ClassUpgradeDataList.push_back({0, c, UpgradeValue});

    // 3. The tab, the back button and the cells' parent.
    engine::World& w = world();
    // Fills an empty panel with its back button and content, so it has to run before the lookups
    // below.
    UpgradePanelsMake();
    UpgradeButton = w.find("UpgradeButton");
    OnClick(UpgradeButton, [this] { UpgradeButtonTouch(); });
    GameObject* panel = UpgradeRoot ? UpgradeRoot->child(0) : nullptr;
    OnClick(panel ? panel->find("UpgradeBackXButton") : nullptr, [this] { UpgradeBackXButtonTouch(); });
    UpgradeContent = PanelContent(UpgradeRoot);

    // 4. One cell per row, child k for row k.
    for (int k = 0; k < static_cast<int>(ClassUpgradeDataList.size()) && UpgradeContent; ++k) {
        const ClassUpgradeData& row = ClassUpgradeDataList[k];
        GameObject* cell = engine::Resources::instantiate(w, "ETC/UpgradeCell", UpgradeContent);
        // Stopping here, rather than skipping one cell, keeps child k matched to row k.
        if (!cell) break;
        if (GameObject* atk = cell->find("PriceRoot/UpButton/ATKText")) {
            engine::LocalizedText& label = engine::LocalizedText::ensure(*atk);
            label.setTerm("UpgradeATKText");
            label.setParameter("TAG1", engine::text::formatGeneral(row.UpgradeValue * 100));
        }
        if (GameObject* type = cell->find("UpgradeImage/ClassTypeText")) {
            if (auto* t = type->getComponent<engine::Text>()) t->setText(row.Class);
            engine::LocalizedText::ensure(*type).setTerm(row.Class);
        }
        if (GameObject* icon = cell->find("UpgradeImage/ClassImage"))
            ClassImageSetting(row.Class, icon->getComponent<engine::Image>());
        if (engine::Text* level = TextAt(cell, "UpgradeImage/UpgradeLevelText")) level->setText("Lv " + std::to_string(row.Level));
        if (engine::Text* exp = TextAt(cell, "ExpText/ExpNumberText"))
            exp->setText(Percent(row.UpgradeValue * static_cast<float>(row.Level)));
        if (engine::Text* price = TextAt(cell, "PriceRoot/PriceNumberText")) price->setText(std::to_string(UpgradeRowPrice(k)));
        // The click handler holds the cell weakly: once the cell is gone, ref.get() gives null and
        // the click does nothing.
        engine::Weak<GameObject> ref(cell);
        OnClick(cell->find("PriceRoot/UpButton"), [this, k, ref] {
            if (GameObject* c = ref.get()) UpButtonTouch(k, c);
        });
    }
}

void GameScene::UpgradeButtonTouch() {
    ButtonSound();
    ChangeBottomUIContent();
    if (UpgradeRoot && UpgradeRoot->child(0)) UpgradeRoot->child(0)->setActive(true);
    BottomSelectButtonColorSetting(UpgradeButton);
    UpgradeClassImageView(true);
}

// Only hides the panel; the cells and the levels bought stay for the next opening.
void GameScene::UpgradeBackXButtonTouch() {
    ButtonSound();
    if (UpgradeRoot && UpgradeRoot->child(0)) UpgradeRoot->child(0)->setActive(false);
}

// Buys one level for row num, then redraws that cell and recomputes the heroes' attack. The click
// sound plays even when the purchase is refused.
void GameScene::UpButtonTouch(int num, GameObject* cell) {
    ButtonSound();
    if (num < 0 || num >= static_cast<int>(ClassUpgradeDataList.size())) return;
    ClassUpgradeData& row = ClassUpgradeDataList[num];
    // Taken before the level rises, since UpgradeRowPrice reads the current level.
    const int price = UpgradeRowPrice(num);
    // Gold equal to the price is enough, and level 9 is the last one that can still buy.
    if (GoldPoint < price || row.Level > 9) return;
    SoundSFX_Make(0, eSound_디펜스_업그레이드, 0.6f, false, 1);
    GoldPoint -= price;
    GoldPointView();
    ++row.Level;

    if (engine::Text* level = TextAt(cell, "UpgradeImage/UpgradeLevelText")) level->setText("Lv " + std::to_string(row.Level));
    if (engine::Text* exp = TextAt(cell, "ExpText/ExpNumberText"))
        exp->setText(Percent(row.UpgradeValue * static_cast<float>(row.Level)));
    // The level has already risen, so this is the following price: after paying 100 for level 1 it
    // shows 200.
    if (engine::Text* next = TextAt(cell, "PriceRoot/PriceNumberText")) next->setText(std::to_string(UpgradeRowPrice(num)));
    // The buy button sits under PriceRoot, so hiding that removes both price and button. The
    // finished mark is found by position, as the level text's first child.
    if (row.Level >= 10 && cell) {
        if (GameObject* priceRoot = cell->findChild("PriceRoot")) priceRoot->setActive(false);
        if (GameObject* level = cell->find("UpgradeImage/UpgradeLevelText"); level && level->child(0))
            level->child(0)->setActive(true);
    }

    // Only attack follows the class: range, speed and criticals stay as they were.
    for (HeroInfo* hero : HeroList) {
        if (!hero) continue;
        // Called for every hero on the field, whatever its class, with the full upgrade list.
        hero->HeroATKSetting(hero->HeroNumber, hero->gameObject(), HeroDataList, StatDataList, ClassUpgradeDataList,
                             ItemDataList);
        // Skill attack is derived from HeroATK, so it must follow HeroATKSetting or it would keep
        // the old attack.
        hero->HeroSkillATK = hero->HeroATK * hero->HeroSkillATK_PerSave;
    }
    HeroBuyTextColorSetting();
}
