#pragma once
// Frame clocks. Game time is scaled by the time scale; real time is not. The time scale is a
// value of the world, so it survives scene changes.

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;           // scaled seconds of the current frame
    float unscaledDeltaTime = 0;   // real seconds of the current frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // game seconds per fixed step; the game may change it
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall does not turn into one huge game step
    double time = 0;               // game seconds since start (at the current frame)
    double fixedTime = 0;          // game seconds at the last fixed step
    double unscaledTime = 0;       // real seconds since start
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    // During a fixed step, deltaTime reads as the step's game seconds.
    float currentDelta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

// Where the frame steps come from: a fixed step for headless runs and tests, measured time for
// the window.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nextFrameSeconds() = 0;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double nextFrameSeconds() override { return step_; }
    void setStep(double s) { step_ = s; }
    double step() const { return step_; }

private:
    double step_;
};

class RealClock : public Clock {
public:
    RealClock();
    double nextFrameSeconds() override;

private:
    int64_t last_;
};

}  // namespace engine
