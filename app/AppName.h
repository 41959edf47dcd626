#pragma once
// The game's name on this machine: the folder under ~/.local/share where the game keeps its
// files, shared by the game and its admin tool so both find the same server database.

inline constexpr const char* kGameAppName = "castle-heroes";
