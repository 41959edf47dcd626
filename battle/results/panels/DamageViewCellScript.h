#pragma once
// On every cell of the damage ranking: the hero the cell shows. It does nothing by itself.

#include "battle/combat/heroes/HeroInfo.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

// A widget that takes no touch itself, so a drag over the cell still scrolls the list.
class DamageViewCellScript : public engine::WidgetBehaviour {
public:
    engine::Weak<HeroInfo> Hero;
};
