#pragma once
// The fade canvas "0Function/FadeBackImageCanvas": a canvas above every other, child 0 a
// full-screen black image whose alpha the fades move.

inline constexpr const char* kFadeBackImageCanvasPath = "0Function/FadeBackImageCanvas";

void RegisterSceneFadeTemplate();
