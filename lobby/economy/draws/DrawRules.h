#pragma once
// The rules of a draw that need no screen: what pays for it, the tier of a roll, the odds text.

#include <string>
#include <vector>

struct DrawPayment {
    enum Kind { None, LegendTickets, NormalTickets, Gems };
    Kind kind = None;
    int amount = 0;  // tickets or gems taken
    int cards = 0;   // 11 for a normal multi draw, 10 for a legend one, else 1

    bool payable() const { return kind != None; }
};

// What pays for a draw with `normal` and `legend` tickets (or stones) and `gems` held, at
// `price` gems a card: a legend draw only with legend tickets; a normal one with normal tickets
// when they cover it, else with gems when `gemsAllowed` (a re-draw after a ticket draw never
// falls back to gems).
DrawPayment DrawPaymentFor(int normal, int legend, int gems, int price, bool multi, bool legendKind,
                           bool gemsAllowed = true);

// The tier of a roll r in [0, 100]: the first tier whose cumulative chance is at least r.
int GachaTier(float r, const std::vector<int>& tierPercent);

// The chance of one member of a tier of n members that comes with p percent, as the odds view
// shows it: rounded to two decimals, with "%".
std::string GachaMemberOddsText(int p, int n);
