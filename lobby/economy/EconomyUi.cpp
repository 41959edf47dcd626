/*
 * Finds widgets by child name or position and switches them on or off for the economy screens; a
 * missing icon set, button row or index ends the call without an effect.
 */
#include "lobby/economy/EconomyUi.h"

#include "engine/scene/World.h"

using engine::GameObject;

namespace economy_ui {

void ShowIcon(GameObject* icons, const std::string& code) {
    if (!icons) return;
    // A code that matches no child leaves the whole set hidden.
    for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(icons->child(i)->name() == code);
}

GameObject* EtcButton(engine::World& w, int i) {
    GameObject* grid = w.find("ETCGrid");
    return grid && i >= 0 && size_t(i) < grid->childCount() ? grid->child(size_t(i)) : nullptr;
}

void EtcNoticeDot(engine::World& w, int i, bool on) {
    if (GameObject* b = EtcButton(w, i)) Show(b->findChild("NoticeDot"), on);
}

}  // namespace economy_ui
