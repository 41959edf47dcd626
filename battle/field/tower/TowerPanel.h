#pragma once
// The tower's artifact-pick panel as scene objects ("MStageRoot", its child 0 shown on tower
// floors), the relocation counter of the artifacts ("Artifact_HeroMove", authored hidden), and the
// template of one line of the list of chosen artifacts ("4UI/SelectedArtifactViewCell").

namespace engine {
class GameObject;
}

// `canvas` takes the counter, `canvas2` (the panels' canvas) the pick panel.
void BuildTowerObjects(engine::GameObject* canvas, engine::GameObject* canvas2);
void RegisterTowerTemplates();
