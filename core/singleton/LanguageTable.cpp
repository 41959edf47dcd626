/*
 * Picks interface language, server tables and ranking id from one exact name match. Japanese and
 * Korean share tables and id; any other name, even an empty one, gets English and the _World set.
 */
#include "core/singleton/LanguageTable.h"

#include "core/GameEnums.h"
#include "core/singleton/DeploymentSettings.h"

ServerTableSet ServerTableSetFor(const std::string& deviceLanguage) {
    if (deviceLanguage == "Japanese")
        return {"일본어", eJapanese, "RankingTable", "FightStage", "WorldBoss", deployment::RankingUUIDKoreaJapan};
    if (deviceLanguage == "Korean")
        return {"한국어", eKorean, "RankingTable", "FightStage", "WorldBoss", deployment::RankingUUIDKoreaJapan};
    return {"영어", eEnglish, "RankingTable_World", "FightStage_World", "WorldBoss_World",
            deployment::RankingUUIDWorld};
}
