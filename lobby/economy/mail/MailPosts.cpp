/*
 * Turns the loosely typed JSON of a mail post into checked values, and its expiry time into a term
 * with a number. MailBookableItems passes the entries through MailItemRead, which judges shape and
 * number range, and then applies the booking rules itself. A bad entry therefore costs only
 * itself, not the rest of the post. MailExpiryTextMake stands apart and measures against the
 * server time it is given. Nothing is kept between calls.
 */
#include "lobby/economy/mail/MailPosts.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "platform/server/Clock.h"

std::optional<MailItem> MailItemRead(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto item = entry.find("item");
    auto count = entry.find("itemCount");
    if (item == entry.end() || count == entry.end() || !count->is_number_integer()) return std::nullopt;
    std::string code;
    // Two shapes are accepted: an object holding the code under "Item", or the bare code as a
    // string.
    if (item->is_object()) {
        auto inner = item->find("Item");
        if (inner == item->end() || !inner->is_string()) return std::nullopt;
        code = inner->get<std::string>();
    } else if (item->is_string()) {
        code = item->get<std::string>();
    } else {
        return std::nullopt;
    }
    // Signed and unsigned JSON integers alike, kept only inside the int range.
    long long n = 0;
    // Tested while still unsigned: 2^64 - 1 read as a signed number would turn into -1 and slip
    // past the range check.
    if (count->is_number_unsigned()) {
        const auto u = count->get<std::uint64_t>();
        if (u > std::uint64_t(INT_MAX)) return std::nullopt;
        n = static_cast<long long>(u);
    } else {
        n = count->get<std::int64_t>();
    }
    if (n > INT_MAX || n < INT_MIN) return std::nullopt;
    return MailItem{code, int(n)};
}

std::vector<MailItem> MailBookableItems(const nlohmann::json& items, const std::vector<std::string>& knownCodes) {
    std::vector<MailItem> out;
    if (!items.is_array()) return out;
    for (const auto& entry : items) {
        std::optional<MailItem> item = MailItemRead(entry);
        if (!item) {
            engine::logWarning("lobby", "읽을 수 없는 우편 아이템: ", entry.dump());
            continue;
        }
        // MailItemRead lets zero and negative counts through, so they are stopped here. Order and
        // duplicates are kept: two entries with the same code both stay.
        if (item->count <= 0 || std::find(knownCodes.begin(), knownCodes.end(), item->code) == knownCodes.end()) {
            engine::logWarning("lobby", "받지 않는 우편 아이템: ", item->code, " ", item->count);
            continue;
        }
        out.push_back(*item);
    }
    return out;
}

MailExpiryText MailExpiryTextMake(const std::string& expirationDate, const std::string& serverTime) {
    int64_t now = 0;
    if (serverTime.empty() || !platform::server::parseUtc(serverTime, now)) return {};
    int64_t span = 0;
    int64_t expires = 0;
    if (expirationDate.empty()) engine::logInfo("lobby", "값이 비어있음");
    else if (platform::server::parseUtc(expirationDate, expires)) span = expires - now;
    else engine::logWarning("lobby", "읽을 수 없는 만료 시각: ", expirationDate);
    // A post past its time is not listed by the server; a clock a little ahead reads as now.
    span = std::max<int64_t>(span, 0);
    constexpr int64_t kHour = 3'600'000;
    // Division drops the remainder: 90,000,000 ms is 25 hours and gives "1" day, 86,399,999 ms
    // gives "23" hours, and under an hour gives "0".
    if (span < 24 * kHour) return {"MainScene_Post5", std::to_string(span / kHour)};
    return {"MainScene_Post1", std::to_string(span / (24 * kHour))};
}
