#pragma once
// Reading the mail service's posts: the items a post may pay and the expiry line of a cell.
// Posts come from outside the game (the operators and the weekly ranking, through the server),
// so every field is checked before it is used.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct MailItem {
    std::string code;
    int count = 0;
};

// One entry of a post's items ({"item": {"Item": code}, "itemCount": n}); nothing when it is not
// one. The count may be any whole number in the int range.
std::optional<MailItem> MailItemRead(const nlohmann::json& entry);

// The entries of `items` that may be booked: a known item code and a count above 0. Others are
// left out (logged).
std::vector<MailItem> MailBookableItems(const nlohmann::json& items, const std::vector<std::string>& knownCodes);

// The expiry line of a post: the term and its "TAG". Under 24 hours left: "MainScene_Post5" with
// the whole hours, else "MainScene_Post1" with the whole days. A post without an expiry reads as
// expiring now; without the server time (the clock read failed) there is no line (empty term).
struct MailExpiryText {
    std::string term;
    std::string tag;
};
MailExpiryText MailExpiryTextMake(const std::string& expirationDate, const std::string& serverTime);
