#pragma once
// The hero page as data: the page under the lobby's menu root, its info panel (stats, skill card,
// options, level-up display), the option change panel and the option type list, and the card
// templates "ETC/HeroCell_A" and "ETC/HeroViewOptionCell".

namespace engine {
class GameObject;
class World;
}  // namespace engine

void HeroPageObjectsMake(engine::GameObject* menu);
void HeroInfoViewObjectsMake(engine::World& world);
void RegisterHeroPageTemplates();

// Where the cards of a list sit: four to a row, rows 260 units apart, below the list's top.
namespace hero_layout {
constexpr int kColumns = 4;
constexpr float kRowHeight = 260;
constexpr float kColumnWidth = 170;
constexpr float kFirstCellY = -130;
}  // namespace hero_layout
