#pragma once
// Code-built templates of the heroes' basic projectiles and of the objects their shots leave on
// arrival. Looks are placeholders; what matters is the components, tags, layers and colliders.

void RegisterWeaponTemplates();
