/*
 * Fills a fixed table of chances and amounts by item code, then adds up separate draws for each
 * box, taking its random numbers from the caller.
 */
#include "lobby/economy/tokenbox/TokenBoxRoll.h"

#include <climits>

#include "core/GameEnums.h"
#include "engine/core/Log.h"

TokenPrizeTable TokenPrizeTableMake() {
    TokenPrizeTable t;
    auto set = [&t](int code, float per, int min, int max) {
        t.per[size_t(code)] = per;
        t.min[size_t(code)] = min;
        t.max[size_t(code)] = max;
    };
    set(eItem_Gold, 100, 100, 300);
    set(eItem_Gem, 30, 10, 50);
    set(eItem_NormalArtifactStone, 10, 1, 1);
    set(eItem_LegendArtifactStone, 0.5f, 1, 1);
    set(eItem_NormalHeroTicket, 10, 1, 1);
    set(eItem_LegendHeroTicket, 0.5f, 1, 1);
    return t;
}

std::array<int, 20> TokenBoxRoll(const TokenPrizeTable& table, int boxes, const TokenRollDraws& draws) {
    std::array<int, 20> totals{};
    for (int box = 0; box < boxes; ++box)
        for (size_t code = 0; code < size_t(eItem_Count); ++code) {
            const float chance = table.per[code];
            // A code without a chance uses up no draw, so a scripted sequence holds numbers only
            // for the codes that are tried.
            if (chance <= 0) continue;
            // A miss asks for no amount. Gold's chance of 100 cannot miss, and one box gives 100
            // to 299 of it.
            if (draws.chance() > chance) continue;
            // A total stops at the int range rather than wrapping (a very large Max opening).
            const long long sum = (long long)totals[code] + draws.amount(table.min[code], table.max[code]);
            totals[code] = sum > INT_MAX ? INT_MAX : int(sum);
            engine::logDebug("lobby", code, "획득수량 :", totals[code]);
        }
    return totals;
}
