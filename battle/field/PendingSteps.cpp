// Every step of the battle whose feature is not built yet, in one place. Each keeps its call in
// the start order, the per-frame step, the hits or the heroes' code, so the order stays the same
// as features arrive; a feature that builds one moves it out of here into its own folder (and its
// declaration into that folder's section of GameScene.h). Each does nothing, or hands back the
// value it was given.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

