/*
 * Runs a two-page question as a small state machine held in ReviewCount. Both buttons feed
 * ButtonTouch: the first press changes the texts and plays a short pop, the second hides the popup
 * and may open the store page. The template at the end builds the object this logic expects, with
 * the buttons found by their position in "ButtonGrid".
 */
#include "core/notices/ReviewRequestPopupScript.h"

#include "core/Singleton.h"
#include "core/ui/UiBuild.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

void Term(engine::GameObject* o, const char* term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

// Returns nullptr when the grid or the child is missing, so callers simply skip that button.
engine::GameObject* GridButton(engine::GameObject* popup, size_t i) {
    engine::GameObject* grid = popup->findChild("ButtonGrid");
    return grid && grid->childCount() > i ? grid->child(i) : nullptr;
}

}  // namespace

void ReviewRequestPopupScript::awake() {
    // Each new copy of the popup starts on the first page.
    ReviewCount = 0;
    if (engine::GameObject* ok = GridButton(gameObject(), 0))
        if (auto* b = ok->getComponent<engine::Button>()) b->onClick.add([this] { OKButtonTouch(); });
    if (engine::GameObject* no = GridButton(gameObject(), 1))
        if (auto* b = no->getComponent<engine::Button>()) b->onClick.add([this] { NOButtonTouch(); });
}

void ReviewRequestPopupScript::ButtonTouch(bool ok) {
    // Once finished, further presses do nothing, not even the click sound.
    if (ReviewCount >= 2) return;
    Singleton* s = Singleton::instance;
    if (s) s->ButtonSoundSFX();
    engine::GameObject* self = gameObject();
    if (ReviewCount == 0) {
        ReviewCount = 1;
        // The first answer only picks the wording of the second page. NO followed by OK therefore
        // still opens the store page, while OK followed by NO does not.
        Term(self->findChild("SubText"), ok ? "리뷰요청2" : "리뷰요청5");
        if (engine::GameObject* b = GridButton(self, 0)) Term(b->findChild("Text"), "리뷰요청3");
        if (engine::GameObject* b = GridButton(self, 1)) Term(b->findChild("Text"), "리뷰요청4");
        auto& tweens = world().service<engine::TweenRunner>();
        engine::TweenPtr pop = tweens.sequence();
        // Grows to 1.2 and returns to 1 within 0.2 seconds, marking the page change although the
        // popup stays open.
        pop->append(tweens.scale(self, 1.2f, 0.1f)).append(tweens.scale(self, 1.f, 0.1f));
        return;
    }
    ReviewCount = 2;
    self->setActive(false);
    if (!ok) return;
    // Without a Singleton the address is empty, and an empty address is logged but not opened.
    std::string page = s ? s->StorePageAddress() : std::string();
    engine::logInfo("review", "스토어 페이지 열기: ", page);
    if (!page.empty()) world().device().openURL(page);
}

void RegisterReviewRequestPopup() {
    engine::Resources::registerTemplate(kReviewRequestPopupPath, [](engine::World& world) {
        auto popup = engine::GameObject::createDetached(world, "ReviewRequestPopup");
        auto* rt = popup->addComponent<engine::RectTransform>();
        rt->sizeDelta = {620, 440};
        popup->addComponent<engine::Image>()->setColor(engine::Color::bytes(36, 40, 58, 245));
        engine::GameObject* p = popup.get();
        Term(ui::MakeText(p, "SubText", {0, 70}, {560, 220}, "", 30)->gameObject(), "리뷰요청1");
        engine::GameObject* grid = ui::MakeRect(p, "ButtonGrid", {0, -140}, {560, 90});
        // Must be created before the NO button: GridButton treats child 0 as OK and child 1 as NO,
        // whatever their names.
        engine::Button* ok = ui::MakeButton(grid, "OKButton", {-140, 0}, {250, 84}, engine::Color::bytes(70, 120, 200), " ");
        Term(ok->gameObject()->findChild("Text"), "ReviewRequestYes");
        engine::Button* no = ui::MakeButton(grid, "NOButton", {140, 0}, {250, 84}, engine::Color::bytes(90, 96, 116), " ");
        Term(no->gameObject()->findChild("Text"), "ReviewRequestNo");
        popup->addComponent<ReviewRequestPopupScript>();
        return popup;
    });
}
