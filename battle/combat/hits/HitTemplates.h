#pragma once
// Code-built templates of the hits: the damage number, the hit sparks, the death effect, the stun
// and area-option effects, the treasure chest and its flying item icon. Placeholder looks.

void RegisterHitTemplates();
