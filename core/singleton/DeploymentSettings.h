#pragma once
// Values that belong to a deployment rather than to the game's logic: the app's store pages and
// the weekly leaderboard of each server table set.

namespace deployment {

// Web pages of the store listings: a phone hands them to its store app, the desktop window to the
// browser.
inline constexpr const char* StoreAddressGoogle = "https://play.google.com/store/apps/details?id=com.castleheroes.game";
// The page of the alternative store channel (InAppStoreCheckNumber 1).
inline constexpr const char* StoreAddressAlternative = "https://store.example.com/apps/com.castleheroes.game";
inline constexpr const char* StoreAddressApple = "itms-apps://itunes.apple.com/app/id0000000000";
// Korean and Japanese devices share one table set and leaderboard; all others the "_World" set.
inline constexpr const char* RankingUUIDKoreaJapan = "weekly-ranking-kr-jp";
inline constexpr const char* RankingUUIDWorld = "weekly-ranking-world";

// The shared nickname counter: one row of "UserNumber" under these stamps, made with the database
// (its "UserN" starts at 1); players read it and take the next number.
inline constexpr const char* UserNumberRowInDate = "UserNumber-counter";
inline constexpr const char* UserNumberOwnerInDate = "system";

}  // namespace deployment
