// The battle hands the game server's waiting replies to their handlers every frame, so a write
// queued in the lobby or at the stage end completes here.

#include "battle/field/GameScene.h"
#include "core/server/GameServer.h"
#include "engine/scene/World.h"

void GameScene::PollServer() { world().service<GameServer>().poll(); }
