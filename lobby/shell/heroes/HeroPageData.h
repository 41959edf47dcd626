#pragma once
// The hero page as data: the page under the lobby's menu root, its info panel (stats, skill card,
// options, level-up display), the option change panel and the option type list, and the card
// templates "ETC/HeroCell_A" and "ETC/HeroViewOptionCell".

#include "lobby/shell/CollectionPage.h"

void HeroPageObjectsMake(engine::GameObject* menu);
void HeroInfoViewObjectsMake(engine::World& world);
void RegisterHeroPageTemplates();

// The hero page: cards four to a row, rows 260 units apart below the list's top; eight team slots;
// a popup of three buttons; 1030 units of the scroll content for the team and its tabs.
inline constexpr collection::PageKind kHeroPage{
    "Hero", "ETC/HeroCell_A", "HeroCell_A", {4, 260, 170, -130}, 8, 3, 1030, "<color=#4AACF7>"};
