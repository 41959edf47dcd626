#pragma once
// The objects of the battle's result screen, built with the scene, and the cell templates it
// fills: "4UI/RewardItemCell" (result and reward-popup cells, also the bonus button's previews)
// and "4UI/GameAddRewardCell" (the bonus popup's cells). Both have an "ItemIcon" with one child
// per item code, named by the code, all hidden.

namespace engine {
class GameObject;
class World;
}  // namespace engine

inline constexpr const char* kRewardItemCellPath = "4UI/RewardItemCell";
inline constexpr const char* kGameAddRewardCellPath = "4UI/GameAddRewardCell";

void RegisterStageEndTemplates();
// "StageEndRoot" (child 0 the result panel, hidden), "Canvas_Loading" and the roots the panel's
// popups hang on; the panel's buttons are bound by GameScene::StageEndMake.
void BuildStageEndObjects(engine::World& world, engine::GameObject* canvas2);
