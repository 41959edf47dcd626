/*
 * Works out payment, tier and odds text from plain numbers, without reading or changing any game
 * state. DrawPaymentFor takes nothing itself: callers deduct the amount it returns.
 */
#include "lobby/economy/draws/DrawRules.h"

#include "engine/text/Format.h"

DrawPayment DrawPaymentFor(int normal, int legend, int gems, int price, bool multi, bool legendKind,
                           bool gemsAllowed) {
    const int tickets = multi ? 10 : 1;
    if (legendKind) {
        if (legend >= tickets) return {DrawPayment::LegendTickets, tickets, multi ? 10 : 1};
        return {};
    }
    const int cards = multi ? 11 : 1;
    if (normal >= tickets) return {DrawPayment::NormalTickets, tickets, cards};
    // Eleven cards cost the gems of ten: at 300 a card, 3000.
    const int cost = tickets * price;
    if (gemsAllowed && gems >= cost) return {DrawPayment::Gems, cost, cards};
    return {};
}

int GachaTier(float r, const std::vector<int>& tierPercent) {
    int sum = 0;
    for (size_t t = 0; t < tierPercent.size(); ++t) {
        sum += tierPercent[t];
        // Chances of 35, 32, 18, 10 and 5 give the bounds 35, 67, 85, 95 and 100, so a roll of 67
        // is tier 2 and 67.1 tier 3.
        if (r <= float(sum)) return int(t) + 1;
    }
    return int(tierPercent.size());
}

std::string GachaMemberOddsText(int p, int n) {
    // Guards the division for a tier without members.
    if (n <= 0) return "0%";
    // In single precision, shown with seven significant digits (267 x 0.01 reads "2.67").
    const float v = float(engine::text::roundHalfEven(float(p) / float(n) * 100.0f + 0.5f)) * 0.01f;
    return engine::text::formatGeneral(v) + "%";
}
