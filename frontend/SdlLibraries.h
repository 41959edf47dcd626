#pragma once
// The SDL add-on libraries the drawing needs (fonts, PNG pictures), started once per process.
// Nothing here opens a display: off-screen pictures work without one.

#include <string>

namespace frontend {

// False, with the reason, when a library cannot start.
bool startDrawingLibraries(std::string& error);

}  // namespace frontend
