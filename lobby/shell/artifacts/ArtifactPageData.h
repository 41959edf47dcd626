#pragma once
// The artifact page as data: the page under the lobby's menu root, its info panel (main effect,
// three level effects, level-up display) and the card template "ETC/ArtifactCell".

namespace engine {
class GameObject;
class World;
}  // namespace engine

void ArtifactPageObjectsMake(engine::GameObject* menu);
void ArtifactInfoViewObjectsMake(engine::World& world);
void RegisterArtifactPageTemplates();

// Where the cards of a list sit: four to a row, rows 240 units apart, below the list's top.
namespace artifact_layout {
constexpr int kColumns = 4;
constexpr float kRowHeight = 240;
constexpr float kColumnWidth = 170;
constexpr float kFirstCellY = -120;
}  // namespace artifact_layout
