/*
 * Builds two hidden UI trees in code and registers them as templates, from which the Make
 * functions put copies into a scene. Both builders return a canvas root that stays active while
 * the widgets under it start hidden. The notice scripts find their parts by name, so the names
 * given here are a contract with them. RegisterNoticeTemplates has to run before either Make
 * function, since those instantiate by the registered paths.
 */
#include "core/notices/NoticeTemplates.h"

#include "core/notices/Canvas_Loading_Script.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/ui/UiBuild.h"
#include "core/ui/UiTemplates.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using ui::Term;

namespace {

const Color kDim = Color(0, 0, 0, 0.55f);
const Color kWindow = Color::bytes(36, 40, 58, 245);
const Color kBand = Color::bytes(20, 22, 34, 235);
const Color kOk = Color::bytes(70, 120, 200);

std::unique_ptr<GameObject> BuildNoticeRoot(engine::World& world) {
    // Above the scenes' own canvases and the loading overlay, below the fade.
    auto root = ui::MakeCanvasObject(world, "NoticeRoot", 500);
    GameObject* r = root.get();

    // Modal: a dimmed full-screen blocker, the window and its parts as direct children.
    engine::Image* dim = ui::MakeImage(r, "NoticePopup", {0, 0}, {720, 1280}, kDim);
    GameObject* popup = dim->gameObject();
    auto* rt = popup->getComponent<engine::RectTransform>();
    // Anchors in opposite corners with a zero sizeDelta stretch the dimmer over the whole canvas,
    // replacing the fixed 720 x 1280 passed to MakeImage.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    ui::MakeImage(popup, "Window", {0, 0}, {600, 400}, kWindow);
    Term(ui::MakeText(popup, "TitleText", {0, 140}, {560, 60}, "", 34)->gameObject(), "NoticeTitle");
    // Left empty because NoticePopup fills it with the term of the code being shown.
    ui::MakeText(popup, "SubText", {0, 20}, {560, 170}, "", 28);
    GameObject* net = ui::MakeImage(popup, "NetImage", {0, 140}, {80, 80}, Color::bytes(230, 90, 80),
                                    "5UI/Icon/Network")->gameObject();
    // Only the notice for code 2 turns this on, in place of the title.
    net->setActive(false);
    engine::Button* ok = ui::MakeButton(popup, "OKButton", {0, -130}, {220, 80}, kOk, " ", 28);
    Term(ok->gameObject()->findChild("Text"), "NoticeOK");
    // The script's awake looks up "OKButton" by name; without that child no press could close the
    // popup.
    popup->addComponent<NoticePopup_Script>();
    popup->setActive(false);

    // Short: a band near the top that lets touches through.
    engine::Image* band = ui::MakeImage(r, "NoticeSimple", {0, 380}, {640, 100}, kBand);
    band->raycastTarget = false;
    ui::MakeText(band->gameObject(), "SubText", {0, 0}, {620, 90}, "", 28);
    band->gameObject()->addComponent<NoticeSimple_Script>();
    // NoticeSimple activates the band itself and hides it again after its animation.
    band->gameObject()->setActive(false);
    return root;
}

std::unique_ptr<GameObject> BuildCanvasLoading(engine::World& world) {
    // Order 400 keeps this canvas under "NoticeRoot" at 500, so a notice raised during loading
    // appears above the blocker and its button can be reached.
    auto root = ui::MakeCanvasObject(world, "Canvas_Loading", 400);
    // The overlay blocks touches while the scene waits for the server.
    engine::Image* blocker = ui::MakeImage(root.get(), "LoadingBack", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.45f));
    auto* rt = blocker->gameObject()->getComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // A child of the blocker, so showing or hiding the blocker takes the spinner along.
    engine::Image* spinner =
        ui::MakeImage(blocker->gameObject(), "LoadingSpinner", {0, 0}, {110, 110}, Color::white(), "5UI/Icon/Loading");
    spinner->raycastTarget = false;
    spinner->gameObject()->addComponent<Canvas_Loading_Script>();
    // The blocker is hidden rather than the root: child 0 is the part to switch on and off.
    blocker->gameObject()->setActive(false);
    return root;
}

}  // namespace

void RegisterNoticeTemplates() {
    engine::Resources::registerTemplate(kNoticeRootPath, BuildNoticeRoot);
    engine::Resources::registerTemplate(kCanvasLoadingPath, BuildCanvasLoading);
}

GameObject* NoticeRootMake(engine::World& world) { return engine::Resources::instantiate(world, kNoticeRootPath); }

GameObject* CanvasLoadingMake(engine::World& world) {
    return engine::Resources::instantiate(world, kCanvasLoadingPath);
}
