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
// What the weekly ranking pays by rank (gems, by ranking mail when a week ends). A board gets
// these when it has no ranges yet; the ranking page shows them laid end to end from rank 1.
struct RankingRewardSetting {
    int startRank, endRank, gems;
};
inline constexpr RankingRewardSetting RankingRewards[] = {
    {1, 1, 1000}, {2, 3, 700}, {4, 10, 500}, {11, 30, 300}, {31, 100, 100}};
// The zone of the weekly reset (Monday 04:00) and of the tally hour after it. The service runs
// on the player's own device, so it takes the device's zone, the one the ranking page's
// countdown reads; a hosted service sets its offset here instead (minutes east of UTC).
inline constexpr bool RankingResetInDeviceZone = true;
inline constexpr int RankingResetOffsetMinutes = 540;

// The shared nickname counter: one row of "UserNumber" under these stamps, made with the database
// (its "UserN" starts at 1); players read it and take the next number.
inline constexpr const char* UserNumberRowInDate = "UserNumber-counter";
inline constexpr const char* UserNumberOwnerInDate = "system";

}  // namespace deployment
