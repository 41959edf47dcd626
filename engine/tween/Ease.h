#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. Every curve maps 0 to 0 and 1
// to 1; OutBack overshoots past 1 on the way. Inline: every tween step eases once.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

inline float evaluateEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::OutBack: {
            // The usual overshoot of about 10 %.
            constexpr float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

}  // namespace engine
