#pragma once
// Driver commands on the global manager's saved fields, its scene change and the game server:
//   set KEY VALUE            changes a saved field (VALUE is the rest of the line) and saves its key
//   get KEY                  prints its value as JSON
//   expect-saved KEY OP VAL  compares it (OP as for expect)
//   fade NAME [0|1]          the scene change every screen uses: fade to black, then NAME at once
//                            (0, the default) or through "LoadingScene" (1)
//   clock set TIME | clock add DURATION   moves the device's clock, which the server reads
//   server fail N            the next N server calls fail
// The manager's commands load "LoginScene" first when there is no manager yet.

#include <string>
#include <vector>

namespace engine {
class ScriptRunner;
}

void AddCoreDriverCommands(engine::ScriptRunner& runner);

// Loads "LoginScene" (which makes the global manager) when there is no manager yet, as a run
// that starts from the first scene would. False with `error` when no manager came of it.
bool EnsureGlobalManager(engine::ScriptRunner& runner, std::string& error);

// Saves `keys` as a feature does, then waits until the file holds them, so that a script step
// whose write fails says so. False when the save was refused or the write failed.
bool SaveKeysForScript(const std::vector<std::string>& keys);

// signin guest   the install's guest signs in as the guest button does; waits for the lobby
void AddSignInDriverCommands(engine::ScriptRunner& runner);
