#pragma once
// A slow on a monster: its speed factor by kind, the blue tint on its look, and the tint's removal
// once the slow has run out. Hero skills and artifacts slow monsters the same way.

class GameScene;
class MonsterInfo;

namespace engine {
class GameObject;
}

// Slows the monster (its root) for `time` seconds; a running slow that lasts longer is kept.
void ApplyMonsterSlow(GameScene& scene, engine::GameObject* monster, MonsterInfo& info, float time);
