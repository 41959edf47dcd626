#pragma once
// Driver commands on the global manager's saved fields:
//   set KEY VALUE   changes a saved field in memory (VALUE is the rest of the line)
//   get KEY         prints its value

namespace engine {
class ScriptRunner;
}

void AddCoreDriverCommands(engine::ScriptRunner& runner);
