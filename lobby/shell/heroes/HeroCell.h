#pragma once
// The record on every hero card: the hero it shows, and the tier a draw result gave it.

#include "lobby/shell/CollectionCard.h"

class HeroCell : public engine::Component {
public:
    int HeroNumber = 0;
    int HeroTier = 0;  // set only by the draw results

    void describe(nlohmann::json& out) const override { collection::DescribeCard(out, "hero", HeroNumber, HeroTier); }
};
