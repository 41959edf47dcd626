#pragma once
// Driver commands on the global manager's saved fields:
//   set KEY VALUE   changes a saved field in memory (VALUE is the rest of the line)
//   get KEY         prints its value
//   fade NAME [0|1] the scene change every screen uses: fade to black, then NAME at once (0, the
//                   default) or through "LoadingScene" (1)
// All three load "LoginScene" first when there is no manager yet.

#include <string>

namespace engine {
class ScriptRunner;
}

void AddCoreDriverCommands(engine::ScriptRunner& runner);

// Loads "LoginScene" (which makes the global manager) when there is no manager yet, as a run
// that starts from the first scene would. False with `error` when no manager came of it.
bool EnsureGlobalManager(engine::ScriptRunner& runner, std::string& error);
