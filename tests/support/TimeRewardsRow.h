#pragma once
// The idle-reward row "TimeRewards" as a new player's game writes it: 15 stage columns of each
// family, no settlement yet, nothing stored.

#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

inline nlohmann::json FreshTimeRewardsRow() {
    nlohmann::json row{{"RwdGetTime_Gold", ""}, {"RwdGetTime_Gem", ""}, {"RwdGetTime_Token", ""}};
    for (int k = 1; k <= 15; ++k) {
        row["WinTime" + std::to_string(k)] = "";
        row["LoseTime" + std::to_string(k)] = "";
        row["Score" + std::to_string(k)] = 0;
    }
    for (const char* c : {"Gold", "Gem", "Token", "HCoin"}) row[c] = 0;
    return row;
}

}  // namespace testing_support
