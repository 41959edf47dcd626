#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. Every curve maps 0 to 0 and 1
// to 1; OutBack overshoots past 1 on the way.

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

float evaluateEase(Ease ease, float t);

}  // namespace engine
