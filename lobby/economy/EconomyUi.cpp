#include "lobby/economy/EconomyUi.h"

#include "core/GameEnums.h"
#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;

namespace economy_ui {

namespace {
const char* const kCodes[eItem_Count] = {
    "Gold", "Gem", "WordBoss", "OptionScroll", "Token", "HonorCoin", "NormalArtifactStone",
    "LegendArtifactStone", "NormalHeroTicket", "LegendHeroTicket", "FightStamina", "SearchStamina",
    "WordBossStamina", "GoldTime", "GemTime", "HonorCoinTime", "TokenTime", "WorldBossTicket", "TowerStamina"};
}  // namespace

GameObject* ItemIcons(GameObject* parent, engine::Vector2 pos, float size) {
    GameObject* icons = ui::MakeRect(parent, "ItemIcon", pos, {size, size});
    static const Color kColors[5] = {Color::bytes(230, 190, 60), Color::bytes(90, 200, 230), Color::bytes(200, 90, 200),
                                     Color::bytes(120, 220, 120), Color::bytes(230, 120, 80)};
    for (int c = 0; c < eItem_Count; ++c) {
        engine::Image* icon =
            ui::MakeImage(icons, kCodes[c], {0, 0}, {size, size}, kColors[c % 5], std::string("5UI/Item/") + kCodes[c]);
        icon->raycastTarget = false;
        icon->gameObject()->setActive(false);
    }
    return icons;
}

void ShowIcon(GameObject* icons, const std::string& code) {
    if (!icons) return;
    for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(icons->child(i)->name() == code);
}

GameObject* Term(GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
    return o;
}

void Show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void SetText(GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

GameObject* FirstChild(GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }

GameObject* Hidden(GameObject* o) {
    if (o) o->setActive(false);
    return o;
}

void OnClick(GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

GameObject* EtcButton(engine::World& w, int i) {
    GameObject* grid = w.find("ETCGrid");
    return grid && i >= 0 && size_t(i) < grid->childCount() ? grid->child(size_t(i)) : nullptr;
}

void EtcNoticeDot(engine::World& w, int i, bool on) {
    if (GameObject* b = EtcButton(w, i)) Show(b->findChild("NoticeDot"), on);
}

}  // namespace economy_ui
