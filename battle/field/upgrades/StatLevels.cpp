// The stat-level panel: five rows (attack, attack speed, range, critical chance, critical damage)
// bought with battle gold up to level 10. A level counts for every hero at once, those bought
// later included, and lasts until the battle ends. The kill counter lives here too.

#include <algorithm>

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

using engine::Color;
using engine::GameObject;

namespace {

engine::Text* TextOf(GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; }
engine::Text* TextAt(GameObject* root, const std::string& path) { return TextOf(root ? root->find(path) : nullptr); }

void OnClick(GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

// "+30%" for a bonus of 0.3: single precision, seven significant digits, so 0.1 x 3 reads 30.
std::string Percent(float value) { return "+" + engine::text::formatGeneral(value * 100) + "%"; }

// One row's fixed data: upValue is the bonus per level as a fraction, icon a sprite name under
// 1Character/StatImage/.
struct StatRow {
    const char* name;
    float upValue;
    const char* icon;
};
// The order is the row number used by StatDataList, the cells and eStat_ATKSpeed, so entries can't
// be moved alone. At level 10 a 0.1 row gives +100% and the 0.05 row +50%.
const StatRow kStatRows[5] = {{"ATK", 0.1f, "btn_icon_sword_1"},
                              {"ATKSP", 0.1f, "btn_icon_sword_1"},
                              {"ATKRG", 0.1f, "btn_icon_archer"},
                              {"CRI", 0.05f, "btn_icon_goal"},
                              {"CRIATK", 0.1f, "btn_icon_blast"}};

}  // namespace

// Follows first children, not names, so the frame must be the panel's first child, ahead of the
// back button. Serves both upgrade panels; a null at any step ends the walk and is returned.
GameObject* GameScene::PanelContent(GameObject* root) {
    // The cells' parent sits four levels under the panel (back, view, viewport, content).
    GameObject* o = root ? root->child(0) : nullptr;
    for (int level = 0; level < 4 && o; ++level) o = o->child(0);
    return o;
}

// Price of the row's next level: 100 at level 0, 400 at level 3, 1000 at level 9. An unknown row
// is priced as level 0.
int GameScene::StatPrice(int row) const {
    const int level = row >= 0 && row < static_cast<int>(StatDataList.size()) ? StatDataList[row].Level : 0;
    return StatInitValue + level * Stat_UpValue;
}

void GameScene::LevelStatPointMake() {
    // 1. Every battle starts at level 0.
    StatDataListLevel.fill(0);
    // Cleared first so that a repeated setup doesn't append five more rows behind the old ones.
    StatDataList.clear();
    for (int k = 0; k < 5; ++k) StatDataList.push_back({k, kStatRows[k].name, 0, kStatRows[k].upValue});

    // 2. Colours, prices and the kill counter.
    StatValueColorBase = Color(1, 1, 1, 1);
    StatValueColorChange = Color(0, 1, 0, 1);
    // Set before the cells are built, as StatPrice reads both fields for their texts.
    StatInitValue = 100;
    Stat_UpValue = 100;
    StatLevel = 0;
    StatExp = 0;
    // The first threshold equals FirstStatExp; ExpGet works out the later ones from FirstStatExp
    // and ExpLvInc.
    MaxStatExp = 10;
    FirstStatExp = 10;
    ExpLvInc = 5;

    // 3. The tab, the back button and the cells' parent.
    engine::World& w = world();
    // Must precede the back button lookup and PanelContent, which need the frame it may build.
    UpgradePanelsMake();
    LevelStatButton = w.find("LevelStatButton");
    OnClick(LevelStatButton, [this] { LevelStatButtonTouch(); });
    GameObject* panel = LevelStatRoot ? LevelStatRoot->child(0) : nullptr;
    OnClick(panel ? panel->find("LevelStatBackXButton") : nullptr, [this] { LevelStatBackXButtonTouch(); });
    StatContent = PanelContent(LevelStatRoot);

    // 4. One cell per row, child k for row k.
    for (int k = 0; k < static_cast<int>(StatDataList.size()) && StatContent; ++k) {
        const StatData& row = StatDataList[k];
        GameObject* cell = engine::Resources::instantiate(w, "ETC/StatCell", StatContent);
        // Ending the loop keeps child k equal to row k, which RemainStatView and StatTextSetting
        // rely on.
        if (!cell) break;
        GameObject* image = cell->findChild("StatImage");
        // The level text is found by position: second child of the holder, after the icon.
        // Reordering the template's children would break this and LevelStatPointReset.
        if (engine::Text* level = TextOf(image ? image->child(1) : nullptr)) level->setText("Lv " + std::to_string(row.Level));
        GameObject* type = cell->findChild("LevelStatTypeText");
        if (type) engine::LocalizedText::ensure(*type).setTerm(row.Name);
        engine::Text* value = TextAt(type, "StatNumberText");
        if (value) value->setText(Percent(row.UpValue * static_cast<float>(row.Level)));
        if (engine::Text* points = TextAt(cell, "PointNumber"))
            points->setText(std::to_string(GoldPoint) + "/" + std::to_string(StatPrice(k)));
        // The icon has the same name as its holder, so it is looked up from the holder, not from
        // the cell.
        if (GameObject* icon = image ? image->findChild("StatImage") : nullptr) {
            if (auto* i = icon->getComponent<engine::Image>())
                i->setSprite(std::string("1Character/StatImage/") + kStatRows[k].icon);
            // Attack speed shows a second blade on the attack icon.
            if (k == eStat_ATKSpeed && icon->child(0)) icon->child(0)->setActive(true);
        }
        if (engine::Text* step = TextAt(cell, "PriceRoot/UpButton/Text")) step->setText(Percent(row.UpValue));
        if (engine::Text* price = TextAt(cell, "PriceRoot/PriceNumberText")) price->setText(std::to_string(StatPrice(k)));
        engine::Weak<GameObject> ref(cell);
        // The value text is held weakly beside its cell. It may come back null, which
        // LevelStatPointReset accepts.
        engine::Weak<engine::Text> valueRef(value);
        OnClick(cell->find("PriceRoot/UpButton"), [this, k, ref, valueRef] {
            if (GameObject* c = ref.get()) LevelUpButtonTouch(k, c, valueRef.get());
        });
    }

    // 5. The counter's first refresh.
    ExpGet(0);
}

void GameScene::LevelStatButtonTouch() {
    ButtonSound();
    ChangeBottomUIContent();
    if (LevelStatRoot && LevelStatRoot->child(0)) LevelStatRoot->child(0)->setActive(true);
    BottomSelectButtonColorSetting(LevelStatButton);
    // The class-upgrade tab passes true here, so switching tabs flips this view.
    UpgradeClassImageView(false);
}

void GameScene::LevelStatBackXButtonTouch() {
    ButtonSound();
    if (LevelStatRoot && LevelStatRoot->child(0)) LevelStatRoot->child(0)->setActive(false);
}

// Buys one level for row num: checks gold and cap, pays, redraws the panel, then applies the new
// levels to the heroes. A refused click changes nothing but still makes the click sound.
void GameScene::LevelUpButtonTouch(int num, GameObject* button, engine::Text* statNumText) {
    ButtonSound();
    if (num < 0 || num >= static_cast<int>(StatDataList.size())) return;
    StatData& row = StatDataList[num];
    // Read before the level rises; afterwards StatPrice would give the next level's price.
    const int price = StatPrice(num);
    if (GoldPoint < price || row.Level > 9) return;
    SoundSFX_Make(0, eSound_디펜스_업그레이드, 0.6f, false, 1);
    ++row.Level;
    // Gold is taken before LevelStatPointReset, whose refresh shows what is left and recolours the
    // rows by it.
    GoldPoint -= price;
    GoldPointView();
    LevelStatPointReset(num, button, statNumText);
    if (GameObject* priceRoot = button ? button->findChild("PriceRoot") : nullptr) {
        // At level 10 the buy button disappears with its parent PriceRoot, so the row can't be
        // clicked again.
        if (row.Level >= 10) priceRoot->setActive(false);
        if (engine::Text* next = TextAt(priceRoot, "PriceNumberText")) next->setText(std::to_string(StatPrice(num)));
    }
    // Levels count at once: there is no confirm step and no refund.
    LevelStatOKButtonTouch();
    // Comes last, when the gold has already been spent.
    HeroBuyTextColorSetting();
}

// Redraws the changed row, then all rows, because they share the same gold and one purchase can
// put another out of reach.
void GameScene::LevelStatPointReset(int num, GameObject* button, engine::Text* statNumText) {
    if (num < 0 || num >= static_cast<int>(StatDataList.size())) return;
    const StatData& row = StatDataList[num];
    GameObject* image = button ? button->findChild("StatImage") : nullptr;
    if (engine::Text* level = TextOf(image ? image->child(1) : nullptr)) level->setText("Lv " + std::to_string(row.Level));
    if (statNumText) {
        statNumText->setText(Percent(row.UpValue * static_cast<float>(row.Level)));
        // StatDataListLevel holds the levels already applied. With 2 applied and 3 bought the
        // value turns green, until LevelStatOKButtonTouch copies the level and restores white.
        statNumText->setColor(StatDataListLevel[num] < row.Level ? StatValueColorChange : StatValueColorBase);
    }
    RemainStatView();
    StatTextSetting();
}

// Rebuilds each hero's info from the current tables, then marks the levels as applied. A class
// upgrade, by contrast, refreshes attack alone.
void GameScene::LevelStatOKButtonTouch() {
    for (HeroInfo* hero : HeroList)
        if (hero) hero->HeroMakeInfo(hero->HeroNumber, hero->gameObject(), HeroDataList, StatDataList, ClassUpgradeDataList,
                                     ItemDataList);
    // The applied levels sit in a separate container, so the smaller size bounds the copy.
    const int rows = std::min(static_cast<int>(StatDataList.size()), static_cast<int>(StatDataListLevel.size()));
    for (int k = 0; k < rows; ++k) StatDataListLevel[k] = StatDataList[k].Level;
    for (size_t k = 0; StatContent && k < StatContent->childCount(); ++k) {
        GameObject* cell = StatContent->child(k);
        if (engine::Text* value = TextAt(cell, "LevelStatTypeText/StatNumberText")) value->setColor(StatValueColorBase);
        if (GameObject* down = cell->findChild("LevelDownButton"))
            if (auto* b = down->getComponent<engine::Button>()) b->setInteractable(false);
    }
}

// Shows gold against price, such as "250/300" at level 2, or "MAX" from level 10. Child k is read
// as row k, and the loop stops at the shorter of the two.
void GameScene::RemainStatView() {
    for (size_t k = 0; StatContent && k < StatContent->childCount() && k < StatDataList.size(); ++k)
        if (engine::Text* points = TextAt(StatContent->child(k), "PointNumber")) {
            const int row = static_cast<int>(k);
            points->setText(StatDataList[k].Level > 9 ? "MAX"
                                                      : std::to_string(GoldPoint) + "/" + std::to_string(StatPrice(row)));
        }
}

// Marks which rows the current gold can pay for: white if it covers the price, red if not. With
// 250 gold a row at level 1 (200) is white and one at level 2 (300) red.
void GameScene::StatTextSetting() {
    for (size_t k = 0; StatContent && k < StatContent->childCount() && k < StatDataList.size(); ++k) {
        // A finished row keeps its last look.
        if (StatDataList[k].Level > 9) continue;
        GameObject* cell = StatContent->child(k);
        const bool affordable = GoldPoint >= StatPrice(static_cast<int>(k));
        // This is not the button under PriceRoot that buys; that one stays enabled, and
        // LevelUpButtonTouch checks the gold itself.
        if (GameObject* up = cell->findChild("LevelUpButton"))
            if (auto* b = up->getComponent<engine::Button>()) b->setInteractable(affordable);
        if (engine::Text* points = TextAt(cell, "PointNumber"))
            points->setColor(affordable ? Color(1, 1, 1, 1) : Color(1, 0.3f, 0.3f, 1));
    }
}

// Adds num to the counter and raises StatLevel when the threshold is reached. Passing 0 adds
// nothing and just refreshes the rows, as the setup does.
void GameScene::ExpGet(int num) {
    StatExp += num;
    if (StatExp >= MaxStatExp) {
        // The surplus carries over: 9 plus 3 against a threshold of 10 leaves 2.
        StatExp -= MaxStatExp;
        ++StatLevel;
        // Uses the level just raised: 15 at level 1, 20 at level 2, 25 at level 3.
        MaxStatExp = ExpLvInc * StatLevel + FirstStatExp;
        RemainStatView();
    }
    // Runs on every call, level gained or not, so the colours are checked against the current gold
    // each time.
    StatTextSetting();
}
