#pragma once
// Values that belong to a deployment rather than to the game's logic: the app's store pages and
// the weekly leaderboard of each server table set.

namespace deployment {

inline constexpr const char* StoreAddressGoogle = "market://details?id=com.castleheroes.game";
inline constexpr const char* StoreAddressApple = "itms-apps://itunes.apple.com/app/id0000000000";
// Korean and Japanese devices share one table set and leaderboard; all others the "_World" set.
inline constexpr const char* RankingUUIDKoreaJapan = "weekly-ranking-kr-jp";
inline constexpr const char* RankingUUIDWorld = "weekly-ranking-world";

}  // namespace deployment
