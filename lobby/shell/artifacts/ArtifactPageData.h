#pragma once
// The artifact page as data: the page under the lobby's menu root, its info panel (main effect,
// three level effects, level-up display) and the card template "ETC/ArtifactCell".

#include "lobby/shell/CollectionPage.h"

void ArtifactPageObjectsMake(engine::GameObject* menu);
void ArtifactInfoViewObjectsMake(engine::World& world);
void RegisterArtifactPageTemplates();

// The artifact page: cards four to a row, rows 240 units apart below the list's top; four equip
// slots; a popup of four buttons (the fourth removes); 750 units of the scroll content for the
// slots and their tabs.
inline constexpr collection::PageKind kArtifactPage{
    "Artifact", "ETC/ArtifactCell", "ArtifactCell", {4, 240, 170, -120}, 4, 4, 750, "<color=#6CCB6D>"};
