#pragma once
// The desktop window: shows the world every frame and feeds it the player's input.
//
// The mouse is the one finger: press, drag and release go through the widget layer's touch
// routing; Escape is the back key; typed text goes to the focused input field (Backspace and
// Enter as the on-screen keyboard sends them). Losing the window's focus pauses the app and
// getting it back resumes it; closing the window quits. The screen size the game sees follows
// the window. Frames run on the real clock, capped at the frame rate setting.

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace frontend {

struct WindowOptions {
    int width = 540;  // portrait, like the phones the game is laid out for
    int height = 960;
    std::string title = "Castle Heroes";
    std::string firstScene;
    int frameRate = 60;
    // Read every frame when set: the game's own frame-rate setting (30 or 60); 0 keeps the rate.
    std::function<int()> frameRateSetting;
};

// True when a window can be opened here (a display is reachable).
bool displayAvailable();

// Runs until the window is closed or the game quits. 0 on a normal end, 2 when no window could
// be opened, 3 when the game failed to start (the reason goes to standard error and into a
// message box before the window closes).
int runWindow(engine::World& world, const WindowOptions& options);

// An address the window hands to the desktop's page opener: http or https, with a host, and no
// spaces or control characters.
bool isWebAddress(const std::string& url);

}  // namespace frontend
