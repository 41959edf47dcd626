#pragma once
// The motion of one floating damage number: a one-second life from TextMoveStart to its return to
// the pool, and (when the template switches it on) a small arc with a pop in size every frame.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
}

class DamageTextMove : public engine::Behaviour {
public:
    engine::GameObject* DamageText = nullptr;  // its own object
    engine::Vector3 StartPos{};
    float TimeDir = 0;
    float Speed = 1;  // height factor of the arc
    float ScreenRate = 1;
    float Scale = 1;
    float ScaleValue = 1;  // size factor of the pop; a user may raise it for one use
    bool check = false;    // the pop has peaked and shrinks again
    float DirXRand = 0;    // sideways drift
    // Whether the per-frame arc and pop run; the pop-and-rise tweens of the battle run either way.
    // Set it before the number's first frame: a number whose first update finds it off leaves
    // the update pass for good (pooled numbers come back as they left).
    bool PerFrameMotion = false;

    void awake() override;
    void start() override;
    void onDisable() override;
    void update() override;

    void TextMoveStart();

    // The template's size, which every use of a pooled number starts from.
    engine::Vector3 TemplateScale{1, 1, 1};
    float TemplateScaleValue = 1;

private:
    engine::Routine ReturnAfter(float time);
    bool started_ = false;
};
