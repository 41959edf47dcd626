#pragma once
// What the install keeps when another account signs in: the last account's save file is copied
// aside as "SaveData1.previous", then every saved field but the sign-in kind, the language, the
// two volumes and the frame rate goes back to what a new install holds, and all of them are
// written in one save (a crash leaves the old file or the reset one).

class Singleton;

inline constexpr const char* kPreviousSaveSuffix = ".previous";

// False (nothing changed) when the copy or the save failed.
bool ResetForAnotherAccount(Singleton& s);
