/*
 * Keeps one fixed row of tuning numbers per hero and finds it by hero number. The rows stand in
 * order of number from 1 without gaps and the lookup goes by position alone, so a row moved or
 * left out would give later heroes the wrong values. HeroInfo::HeroMakeInfo copies the row into
 * the hero's record on every full recompute.
 */
#include "battle/combat/heroes/HeroConstants.h"

namespace {

// hero, multiplier, basic clip, skill clip, projectile height, projectile speed, special skill,
// forward offset of the projectile, scale. Heroes 11 and 21 share one row of values.
const HeroConstants kHeroes[] = {
    {1, 2, 0.933f, 1.667f, 0.5f, 5, false, 0, 0.5f},
    {2, 2, 1.4f, 1.767f, 0.5f, 5, false, 0, 0.5f},
    {3, 3, 1.0f, 2.2f, 0.5f, 5, false, 0, 0.5f},
    {4, 2, 2.0f, 1.8f, 0.5f, 5, false, 0, 0.45f},
    {5, 2, 1.167f, 1.667f, 0.5f, 5, false, 0, 0.5f},
    {6, 0.3f, 1.333f, 1.667f, 0.45f, 5, false, 0, 0.5f},
    {7, 3, 0.867f, 1.6f, 0.3f, 6, true, 0, 0.5f},
    {8, -1, 1.367f, 3.033f, 0.2f, 5, false, 0, 0.5f},
    {9, 2, 1.0f, 3.633f, 0.5f, 5, false, 0, 0.5f},
    {10, 2, 1.167f, 2.333f, 0.4f, 5, false, 0, 0.5f},
    {11, 2, 1.2f, 1.5f, 0.3f, 5, false, 0, 0.5f},
    {12, 3, 1.6f, 2.233f, 0.5f, 5, false, 0, 0.5f},
    {13, 2.5f, 0.933f, 0.9f, 0.2f, 5, false, 0, 0.5f},
    {14, 2, 0.8f, 0.9f, 0.5f, 5, false, 0, 0.5f},
    {15, 3, 0.933f, 1.067f, 0.5f, 5, false, 0, 0.5f},
    {16, 0.8f, 1.867f, 2.367f, 0.35f, 5, false, 0, 0.5f},
    {17, 4, 0.967f, 1.2f, 0.2f, 5, false, 0, 0.5f},
    {18, 4, 1.067f, 1.1f, 0.35f, 5, false, 0, 0.5f},
    {19, 3, 0.9f, 1.133f, 0.4f, 5, false, 0, 0.5f},
    {20, 4, 1.067f, 1.1f, 0.3f, 5, false, 0, 0.5f},
    {21, 2, 1.2f, 1.5f, 0.3f, 5, false, 0, 0.5f},
    {22, 3, 1.533f, 2.1f, 0.5f, 5, false, 0, 0.5f},
    {23, 1, 1.167f, 1.167f, 0.3f, 5, true, 0.3f, 0.5f},
    {24, 2, 0.867f, 1.267f, 0.3f, 5, false, 0, 0.5f},
    {25, 2, 1.067f, 1.067f, 0.3f, 5, true, 0, 0.5f},
    {26, 7, 1.533f, 2.033f, 0.5f, 5, false, 0, 0.5f},
    {27, 3, 1.2f, 1.5f, 0.3f, 5, false, 0, 0.5f},
    {28, 6, 1.2f, 3.133f, 0.3f, 6, false, 0, 0.5f},
    {29, 4, 1.167f, 1.133f, 0.5f, 5, false, 0, 0.5f},
    {30, 1, 0.9f, 0.9f, 0.5f, 5, true, 0, 0.5f},
    {31, 3, 1.733f, 1.8f, 0.5f, 5, false, 0, 0.5f},
    {32, 2, 1.1f, 2.167f, 0.3f, 5, false, 0, 0.5f},
    {33, 2, 0.933f, 0.933f, 0.5f, 5, false, 0, 0.5f},
    {34, 3, 1.067f, 2.067f, 0.4f, 6, false, 0, 0.5f},
    {35, 3, 0.9f, 1.3f, 0.5f, 5, false, 0, 0.5f},
    {36, 3, 2.067f, 1.767f, 0.4f, 5, false, 0, 0.5f},
};

}  // namespace

// Turns the number into an index by taking one off: hero 7 reads kHeroes[6], with multiplier 3 and
// clips of 0.867 and 1.6 seconds. 0, 37 and 100 give nullptr, so callers must test the result. The
// upper bound 36 equals the number of rows and has to change with the table.
const HeroConstants* HeroConstantsOf(int hero) {
    if (hero < 1 || hero > 36) return nullptr;
    return &kHeroes[hero - 1];
}
