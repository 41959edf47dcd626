#pragma once
// Whether a new day has begun between a stored server time and the server time just read: the
// UTC day of the month differs, or more than 24 hours have passed (a return on the same day of a
// later month). An empty or unreadable server time decides nothing; a stored time that cannot be
// read counts as a new day, so the next reset writes a good one.

#include <string>

namespace quests {

bool NewDayBegun(const std::string& stored, const std::string& server);

}  // namespace quests
