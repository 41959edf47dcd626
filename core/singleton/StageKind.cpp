/*
 * Maps each stage kind to its flag in the manager, so clearing and selecting share one mapping. A
 * new kind needs a case in Flag and a place in ClearStageKind's list.
 */
#include "core/singleton/StageKind.h"

#include "core/Singleton.h"

namespace {

bool& Flag(Singleton& s, StageKind kind) {
    switch (kind) {
        case StageKind::Basic: return s.BasicStageCheck;
        case StageKind::Fight: return s.FightStageCheck;
        case StageKind::Ranking: return s.RankingStageCheck;
        case StageKind::WorldBoss: return s.WorldBossStageCheck;
        case StageKind::DamageCheck: return s.DamageCheckStageCheck;
        case StageKind::Special: break;
    }
    return s.SpecialStageCheck;
}

}  // namespace

void ClearStageKind(Singleton& s) {
    for (StageKind k : {StageKind::Basic, StageKind::Fight, StageKind::Ranking, StageKind::WorldBoss,
                        StageKind::DamageCheck, StageKind::Special})
        Flag(s, k) = false;
}

// Clearing first keeps a previous battle's flag from staying set beside the new one.
void SelectStageKind(Singleton& s, StageKind kind) {
    ClearStageKind(s);
    Flag(s, kind) = true;
}
