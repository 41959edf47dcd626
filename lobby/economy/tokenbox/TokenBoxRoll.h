#pragma once
// The token box roll, apart from the window so it can be driven with scripted draws.

#include <array>
#include <functional>

// Chance (percent), smallest and one-past-largest amount per item code; codes with chance 0 are
// never rolled.
struct TokenPrizeTable {
    std::array<float, 20> per{};
    std::array<int, 20> min{};
    std::array<int, 20> max{};
};

// The fixed prizes: gold every time, gems often, draw stones and tickets rarely.
TokenPrizeTable TokenPrizeTableMake();

// Where the roll's numbers come from: a chance drawn from 0.01 to 100 (both included) and an
// amount from min (included) to max (excluded; equal bounds give min).
struct TokenRollDraws {
    std::function<float()> chance;
    std::function<int(int, int)> amount;
};

// Totals per item code over `boxes` boxes. Every box tries every item with a chance above 0 in
// code order, independently of the others; an item is won when the draw is at or below its chance.
std::array<int, 20> TokenBoxRoll(const TokenPrizeTable& table, int boxes, const TokenRollDraws& draws);
