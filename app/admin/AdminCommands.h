#pragma once
// The operator commands of game-admin, over the game server's database.
#include <iosfwd>
#include <string>
#include <vector>

namespace admin {

// Runs one command line (without the program name); returns the process exit code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace admin
