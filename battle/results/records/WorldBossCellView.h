#pragma once
// The result screen's world-boss cell: the boss's picture, level and finder, and its hit points
// after this fight, with the share the fight took.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class GameObject;
}

// What the cell's two bars and texts show for hit points `hp` of `maxHp` after a fight of `damage`.
struct WorldBossHpView {
    float bar = 0;        // "HPSlider": the hit points left
    std::string text;     // its "NText", e.g. "42.5%"
    float barBefore = 0;  // "HPSlider2": the hit points before this fight
    std::string damageText;  // "NText2", e.g. "-3%"
};
WorldBossHpView WorldBossHpViewCal(long long hp, long long maxHp, long long damage);

// Fills the cell from the boss row as stored (flat). A boss type outside 0..typeCount - 1 gets
// no picture.
void WorldBossCellShow(engine::GameObject* cell, const nlohmann::json& row, long long damage, int typeCount);

// Builds the cell's objects: "MonsterCell" ("MonsterImage" with the picture as child 0,
// "LevelText"), "NameText", "HPSlider" (with "Fill", "NText", "NText2" and "HPSlider2").
void BuildWorldBossResultCell(engine::GameObject* cell);
