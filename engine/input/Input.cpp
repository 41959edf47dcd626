/*
 * Records touches as one-frame edges, which endFrame clears, and as a held flag and positions,
 * which last across frames until the next touch call.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::pointerDown(Vector2 screen) {
    down_ = true;
    held_ = true;
    position_ = screen;
    pressPosition_ = screen;
}

void Input::pointerMove(Vector2 screen) { position_ = screen; }

void Input::pointerUp(Vector2 screen) {
    up_ = true;
    held_ = false;
    position_ = screen;
}

void Input::endFrame() {
    down_ = false;
    up_ = false;
    backKeyDown_ = false;
    inputString_.clear();
}

}  // namespace engine
