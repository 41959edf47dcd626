// The artifact page as data. Like the hero page it scrolls: the four equip slots of the active
// preset with the preset tabs, then the owned artifacts not equipped, then those not owned yet;
// the info panel is a canvas of its own above the lobby.

#include "lobby/shell/artifacts/ArtifactPageData.h"

#include <memory>

#include "core/ui/UiBuild.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/artifacts/ArtifactCellScript.h"
#include "lobby/shell/heroes/PageBuild.h"

using namespace page_build;

namespace {

std::unique_ptr<GameObject> BuildArtifactCell(engine::World& w) {
    auto card = GameObject::createDetached(w, "ArtifactCell");
    engine::ensureRectTransform(*card).sizeDelta = {160, 220};
    card->addComponent<engine::Image>()->setColor(kDark);
    card->addComponent<engine::Button>();
    card->addComponent<ArtifactCellScript>();
    GameObject* c = card.get();
    Picture(c, "CellBackImage", {0, 0}, {154, 214}, Color::white());
    Picture(c, "Inner", {0, -4}, {140, 198}, Color(0.08f, 0.1f, 0.14f, 0.8f));
    GameObject* picture = ui::MakeRect(c, "ArtifactImage", {0, 22}, {120, 120});
    Picture(picture, "Picture", {0, 0}, {120, 120}, Color::white());
    GameObject* tier = Picture(c, "TierBack", {0, 92}, {110, 28}, Color::white());
    Label(tier, "TierText", {0, 0}, {110, 28}, 18, engine::TextAnchor::MiddleCenter, Color::bytes(24, 24, 28));
    Label(c, "NameText", {0, -54}, {156, 30}, 20);
    GameObject* have = ui::MakeRect(c, "HaveNumberBack", {0, -88}, {160, 44});
    GameObject* level = Picture(have, "LevelBack", {-52, 110}, {56, 24}, Color::bytes(20, 20, 20, 220));
    Label(level, "LevelText", {0, 0}, {56, 24}, 18);
    GameObject* fill = Picture(have, "FillAmount", {0, 0}, {146, 22}, Color::bytes(80, 200, 110));
    Picture(fill, "Frame", {0, 0}, {146, 22}, Color(1, 1, 1, 0.15f));
    Hidden(Picture(fill, "Full", {0, 0}, {146, 22}, Color::bytes(250, 230, 120, 200)));
    Label(have, "HaveNumberText", {0, 0}, {146, 22}, 18);
    Hidden(Picture(c, "UpgradeArrowImage", {60, -50}, {28, 34}, Color::bytes(90, 230, 110), "5UI/Lobby/UpgradeArrow"));
    GameObject* haveNot = Hidden(Picture(c, "HaveNot", {0, 0}, {154, 214}, Color(0, 0, 0, 0.55f)));
    Term(Label(haveNot, "Text", {0, -88}, {150, 30}, 20)->gameObject(), "HeroNotOwned");
    GameObject* fresh = Hidden(Picture(c, "NewBack", {-50, 92}, {56, 28}, Color::bytes(230, 60, 60)));
    Label(fresh, "Text", {0, 0}, {56, 28}, 17)->setText("NEW");
    // Only the equip cards ever show it: a free slot.
    GameObject* empty = Hidden(Picture(c, "ArtifactEmptyCell", {0, 0}, {160, 220}, Color::bytes(30, 36, 46)));
    Term(Label(empty, "Text", {0, 0}, {150, 40}, 22, engine::TextAnchor::MiddleCenter, Color::bytes(150, 160, 175))
             ->gameObject(),
         "ArtifactEmptySlot");
    return card;
}

void ArtifactPage(GameObject* page) {
    GameObject* view = ui::MakeRect(page, "ArtifactScrollView", {0, 0}, {720, 1040});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    view->addComponent<engine::EventTrigger>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, "ArtifactAllContent", {0, 0}, {720, 1500});
    engine::ensureRectTransform(*content).pivot = {0.5f, 1};
    At(content, 0, 520);

    GameObject* equip = At(ui::MakeRect(content, "ArtifactSelectContentRoot", {0, 0}, {720, 100}), 0, 0);
    At(Picture(equip, "BackImage", {0, 0}, {700, 370}, Color::bytes(26, 32, 42, 230)), 0, -205);
    At(PresetTabs(equip, Color::bytes(108, 203, 109)), -20, -85);
    At(ui::MakeRect(equip, "ArtifactSelectContent", {0, 0}, {720, 10}), 0, -110);
    ListRoot(content, "HaveArtifactContentRoot", "HaveArtifactContent", "ArtifactOwnedTitle", -480);
    ListRoot(content, "AllArtifactContentRoot", "AllArtifactContent", "ArtifactNotOwnedTitle", -760);

    GameObject* highlight = At(ui::MakeRect(content, "ArtifactSelectImageRoot", {0, 0}, {200, 260}), -1000, 0);
    Picture(highlight, "back1", {0, 0}, {186, 246}, Color::bytes(250, 210, 80));
    Picture(highlight, "back2", {0, 0}, {186, 246}, Color::bytes(120, 220, 250));
    engine::Resources::instantiate(page->world(), "ETC/ArtifactCell", highlight);

    GameObject* popup = ui::MakeRect(content, "ArtifactUseInfoRoot", {0, 0}, {170, 130});
    Hidden(TermButton(popup, "InfoButton", {0, 0}, {160, 56}, kButton, "HeroInfoButton"));
    Hidden(TermButton(popup, "UseButton", {0, -62}, {160, 56}, kGreen, "ArtifactUseButton"));
    GameObject* priced = Hidden(TermButton(popup, "InfoPriceButton", {0, 0}, {160, 56}, kButton, "HeroInfoButton", 20));
    At(priced->findChild("Text"), 0, 10);
    Picture(priced, "GoldIcon", {-40, -14}, {20, 20}, Color::bytes(230, 190, 60), "5UI/Item/Gold");
    Label(priced, "PriceText", {12, -14}, {100, 24}, 18);
    Hidden(TermButton(popup, "RemoveButton", {0, -62}, {160, 56}, kClose, "ArtifactRemoveButton"));

    GameObject* use = Hidden(ui::MakeRect(port, "ArtifactUseRoot", {0, -230}, {720, 320}));
    Picture(use, "Back", {0, 0}, {700, 310}, Color::bytes(20, 30, 44, 240));
    Term(Label(use, "HintText", {0, 128}, {660, 40}, 24)->gameObject(), "ArtifactUseHint");
    engine::Resources::instantiate(page->world(), "ETC/ArtifactCell", use)->setLocalPosition({0, -20, 0});
    CloseButton(use, "UseXButton", {300, 120});

    GameObject* bar = ui::MakeRect(view, "Scrollbar Vertical", {352, 0}, {12, 1040});
    bar->addComponent<engine::Scrollbar>();
    scroll->setViewport(port);
    scroll->setContent(content);
}

void EffectRows(GameObject* window) {
    GameObject* stat = ui::MakeRect(window, "ArtifactStatRoot", {0, -40}, {650, 520});
    GameObject* back = Picture(stat, "ExpBack", {0, 0}, {650, 520}, Color::bytes(26, 32, 42));
    GameObject* grid = ui::MakeRect(back, "ArtifactExpGrid", {0, 0}, {630, 500});
    for (int i = 0; i < 4; ++i) {
        const bool main = i == 0;
        GameObject* row = ui::MakeRect(grid, main ? "MainEffect" : "LevelEffect" + std::to_string(i),
                                       {0, main ? 180.0f : 60.0f - 110.0f * float(i - 1)}, {630, main ? 110.0f : 96.0f});
        Picture(row, "Back", {0, 0}, {630, main ? 106.0f : 92.0f}, Color::bytes(40, 48, 62));
        if (!main) {
            GameObject* mark = Picture(row, "ActiveImage", {-280, 0}, {40, 40}, Color::bytes(20, 20, 20));
            Hidden(Picture(mark, "Mark", {0, 0}, {30, 30}, Color::bytes(90, 230, 110), "5UI/Lobby/Check"));
            // Its text is copied behind the effect; it is not drawn itself.
            Label(row, "ExpOpenText", {0, 0}, {10, 10}, 2, engine::TextAnchor::MiddleCenter, Color(1, 1, 1, 0));
        }
        Label(row, "ExpText", {main ? 0.0f : 30.0f, 0}, {main ? 600.0f : 540.0f, 90}, 22,
              engine::TextAnchor::MiddleLeft);
    }
}

void UpgradeDisplay(GameObject* window) {
    GameObject* root = Hidden(ui::MakeImage(window, "UpgradeEffectImageRoot", {0, 0}, {680, 1100}, Color(0, 0, 0, 0.8f))
                                  ->gameObject());
    Picture(root, "RImage", {0, 120}, {420, 420}, Color::bytes(250, 220, 120, 90), "5UI/Lobby/UpgradeRays");
    engine::Resources::instantiate(root->world(), "ETC/ArtifactCell", root)->setLocalPosition({0, 120, 0});
    GameObject* level = Picture(root, "LevelBack", {0, -60}, {160, 60}, Color::bytes(20, 20, 20, 230));
    level->setLocalScale({0.7f, 0.7f, 1});
    Label(level, "LevelText", {0, 0}, {160, 60}, 36);
    GameObject* grid = ui::MakeRect(root, "Grid", {0, -170}, {600, 70});
    Hidden(Picture(grid, "Banner", {0, 0}, {560, 64}, Color::bytes(200, 140, 40)));
    TermButton(root, "OKButton", {0, -300}, {240, 80}, kButton, "NoticeOK", 28);
}

void InfoPanel(GameObject* canvas) {
    GameObject* panel = Hidden(ui::MakeImage(canvas, "Panel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    GameObject* window = ui::MakeImage(panel, "Window", {0, 0}, {690, 1110}, kPanel)->gameObject();
    CloseButton(window, "ArtifactInfoCloseButton", {300, 510});
    GameObject* pos = ui::MakeRect(window, "ArtifactCellPos", {0, 360}, {160, 220});
    engine::Resources::instantiate(canvas->world(), "ETC/ArtifactCell", pos);
    EffectRows(window);
    GameObject* actions = ui::MakeRect(window, "UpgradeAndUseRoot", {0, -450}, {650, 90});
    GameObject* upgrade = TermButton(actions, "UpgradeButton", {-160, 0}, {280, 80}, kGreen, "HeroUpgradeButton", 24);
    At(upgrade->findChild("Text"), 0, 14);
    Picture(upgrade, "GoldIcon", {-50, -18}, {24, 24}, Color::bytes(230, 190, 60), "5UI/Item/Gold");
    Label(upgrade, "PriceText", {20, -18}, {140, 30}, 22);
    TermButton(actions, "UseButton", {160, 0}, {280, 80}, kButton, "ArtifactUseButton", 26);
    UpgradeDisplay(window);
}

}  // namespace

void ArtifactPageObjectsMake(GameObject* menu) {
    GameObject* page = Hidden(ui::MakeFullRect(menu, "ArtifactSelectBack"));
    ArtifactPage(page);
}

void ArtifactInfoViewObjectsMake(engine::World& w) { InfoPanel(ui::MakeCanvas(w, "ArtifactInfoViewRoot", 150)); }

void RegisterArtifactPageTemplates() { engine::Resources::registerTemplate("ETC/ArtifactCell", BuildArtifactCell); }
