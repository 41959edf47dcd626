#pragma once
// The server table of the shared bosses: the one the player's language set names, the world's
// table while none is named yet.

#include <string>

#include "core/Singleton.h"

namespace world_boss {

inline const std::string& BossTable() {
    static const std::string kFallback = "WorldBoss_World";
    Singleton* s = Singleton::instance;
    return s && !s->WorldBossTableName.empty() ? s->WorldBossTableName : kFallback;
}

}  // namespace world_boss
