// The stage and wave widgets of the battle screen: stage title, wave counter, monsters left, the
// wave banner with its boss banner, and the pieces of the wave-start button the waves move.

#include "battle/field/GameScene.h"
#include "core/ui/UiBuild.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;

namespace {

// Display only: none of these may take a touch meant for the field below.
template <class G>
G* Passive(G* g) {
    if (g) g->raycastTarget = false;
    return g;
}

GameObject* FindIn(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (GameObject* found = FindIn(root->child(i), name)) return found;
    return nullptr;
}

}  // namespace

void GameScene::StageWaveWidgetsMake(GameObject* canvas) {
    if (!canvas) return;
    const Color gold = Color::bytes(220, 170, 60);
    GameObject* info = ui::MakeRect(canvas, "StageInfo", {0, 520}, {720, 50});
    // The row shares its height with the pause and back buttons in the corners (x beyond 285):
    // its texts stay between them.
    Passive(ui::MakeText(info, "StageText", {-180, 0}, {180, 50}, "", 26, engine::TextAnchor::MiddleLeft));
    Passive(ui::MakeText(info, "WaveNumberText", {0, 0}, {170, 50}, "", 30));
    Passive(ui::MakeText(info, "RemainMonsterNumText", {180, 0}, {180, 50}, "0", 26, engine::TextAnchor::MiddleRight));

    // The banner starts see-through; each wave start fades it in and out.
    engine::Image* back = Passive(ui::MakeImage(canvas, "RoundViewBack", {0, 250}, {720, 130}, Color(0, 0, 0, 0)));
    GameObject* banner = back->gameObject();
    Passive(ui::MakeText(banner, "RoundViewText", {0, 0}, {720, 120}, "", 60, engine::TextAnchor::MiddleCenter,
                         Color(1, 1, 1, 0)));
    GameObject* boss = ui::MakeRect(banner, "BossAppear", {0, -130}, {720, 110});
    Passive(ui::MakeImage(boss, "BossAppearBack", {0, 0}, {720, 110}, Color(0.55f, 0.05f, 0.05f, 0)));
    Passive(ui::MakeImage(boss, "BossAppearIcon", {-250, 0}, {90, 90}, Color(1, 1, 1, 0), "5UI/Icon/BossAppear"));
    Passive(ui::MakeText(boss, "BossAppearText", {40, 0}, {500, 100}, "BOSS", 54, engine::TextAnchor::MiddleCenter,
                         Color(1, 0.85f, 0.3f, 0)));

    // The wave-start button points along the path, and its hint sits beside it (not inside it,
    // so the button's pulse does not shake the hint).
    GameObject* button = FindIn(canvas, "WaveStartButton");
    if (!button) return;
    Passive(ui::MakeImage(button, "WaveImageBack", {0, 26}, {30, 16}, gold, "5UI/Icon/WaveArrow"));
    GameObject* hint = FindIn(button, "WaveStartTouchImage");
    if (!hint) return;
    hint->setParent(button->parent(), false);
    hint->setLocalPosition(button->localPosition() + engine::Vector3{0, -16, 0});
    if (auto* frame = hint->getComponent<engine::Image>()) frame->setColor(Color(0, 0, 0, 0));
    Passive(hint->getComponent<engine::Image>());
    hint->setActive(true);
    Passive(ui::MakeImage(hint, "TouchImage", {0, -40}, {60, 60}, gold, "5UI/Icon/TouchHand"))->gameObject()->setActive(false);
}
