#pragma once
// Touch, key and text input of one frame. The front end (window or headless driver) feeds it
// before the frame; game code reads it during the frame. Edges (down, up, back key) last for the
// frame in which they happened.

#include <string>

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    Vector2 position;       // screen pixels, origin at the bottom left
    Vector2 pressPosition;
    Vector2 delta;
    int pointerId = 0;
};

class Input {
public:
    // Fed by the front end.
    void pointerDown(Vector2 screen);
    void pointerMove(Vector2 screen);
    void pointerUp(Vector2 screen);
    void backKey() { backKeyDown_ = true; }
    void text(const std::string& utf8) { inputString_ += utf8; }
    // Clears the edges; called by the world at the end of each frame.
    void endFrame();

    // Read by game code.
    bool touchDown() const { return down_; }      // pressed this frame
    bool touchHeld() const { return held_; }      // held now (includes the frame it was pressed)
    bool touchUp() const { return up_; }          // released this frame
    Vector2 touchPosition() const { return position_; }
    Vector2 pressPosition() const { return pressPosition_; }
    bool backKeyDown() const { return backKeyDown_; }
    const std::string& inputString() const { return inputString_; }
    // Set by the widget layer when the current touch is over a widget that takes touches, so
    // world touch handling can ignore it.
    bool pointerOverWidget() const { return overWidget_; }
    void setPointerOverWidget(bool over) { overWidget_ = over; }

private:
    bool down_ = false, held_ = false, up_ = false, backKeyDown_ = false, overWidget_ = false;
    Vector2 position_, pressPosition_;
    std::string inputString_;
};

}  // namespace engine
