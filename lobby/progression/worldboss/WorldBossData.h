#pragma once
// The world-boss page's objects and templates (WorldBossData.cpp).

namespace engine {
class World;
}

// The cell, record line, reward cell and paging circle templates.
void RegisterWorldBossTemplates();
// The page's content inside "BossStageBackRoot" and its button on the home screen.
void WorldBossObjectsMake(engine::World& world);
