#pragma once
// The pooled looks of the artifact effects ("1Character/ArtifactEffect/ArtifactEffect" + key):
// lightning (15), explosion (16), the rotating weapon (17, colliders tagged "ArtifactWeapon"),
// blizzard (18), front-monster slow (19), the castle turret's beam (23: child 0 a two-point line,
// children 1 and 2 its ends), the castle's revive (31) and invulnerability (31_1).

void RegisterArtifactTemplates();
