#pragma once
// The shop's countdown to the next daily reset at 00:00 UTC.

#include <optional>
#include <string>

struct ShopCountdown {
    int hours = 0;
    int minutes = 0;
    // What the timer text shows around its "TAG": two blanks, then hours and minutes in two digits.
    std::string Tag() const;
};

// From the server time text; seconds are ignored, so at 10:00 the countdown reads 14:00 and at
// 00:00 it reads 24:00. nullopt when the text is empty or not a time.
std::optional<ShopCountdown> ShopCountdownAt(const std::string& serverTime);
