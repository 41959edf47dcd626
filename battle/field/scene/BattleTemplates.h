#pragma once
// Templates of the battle that are built in code: the field tile, the bench block and the warp
// gate. Their looks are placeholders until the game has its own art.

namespace engine {
class World;
}

// The physics layers of the battle.
namespace battle_layers {
constexpr int GroundTouch = 6;
constexpr int Character = 7;
constexpr int Monster = 8;
// Layers of the heroes' skill zones, their projectiles and the monsters' skill objects; the
// battle switches the projectiles' layer off against itself and the other two.
constexpr int HeroSkill = 10;
constexpr int HeroWeapon = 11;
constexpr int MonsterSkill = 12;
}  // namespace battle_layers

void RegisterBattleTemplates();
void NameBattleLayers(engine::World& world);
