#pragma once
// The looks of the battle's panels: the hero detail panel, the pause menu and its button, the
// damage ranking, the tutorial's root and the item bag, and the two templates they use (the
// ranking cell "ETC/damageViewCell" and the tutorial "4UI/GameTutorial").

namespace engine {
class GameObject;
}

// `canvas` is the battle's interface canvas, `canvas2` the one drawn over it.
void BuildBattlePanels(engine::GameObject* canvas, engine::GameObject* canvas2);
void RegisterPanelTemplates();
