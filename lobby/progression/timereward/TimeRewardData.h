#pragma once
// The idle reward box as data: the button "BoxItemGetButton" on the stage page and, beside it,
// the panel root "GetTimeItemRoot" with one row per currency ("NTextPlus" rate, "NText" amount).

namespace engine {
class World;
}

void TimeRewardObjectsMake(engine::World& world);
