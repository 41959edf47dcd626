// Reading a stored value (the save file or the server row) into a field whose size the current
// build decides. Lists and grids keep their constructed sizes: the stored entries are written over
// the current ones, shorter input leaves the rest as it is, longer input loses its extras. A value
// of the wrong type changes nothing.

#include <charconv>
#include <cctype>
#include <limits>

#include "core/save/SavedFields.h"
#include "core/tables/CSVReader.h"

namespace {

using S = Singleton;
using json = nlohmann::json;
using Source = SavedFields::Source;

// The float goes through its ValueText form and back as a double, so the JSON number is the one
// that text spells, not the float's widened binary value (0.1f widens to 0.10000000149...).
json floatJson(float f) { return std::stod(CSVReader::ValueText(CSVValue(f))); }

std::string lower(std::string t) {
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

// One stored scalar as T. The server row's flattened values may carry numbers and booleans as
// text, so those are parsed from their text; the save file holds them typed.
template <class T>
std::optional<json> scalar(const json& j, Source src) {
    // Text counts as a number or boolean only in a server row: "42" there becomes 42, while the
    // same string from the save file is refused.
    const bool text = src == Source::ServerRow && j.is_string();
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j;
        if (text) {
            std::string t = lower(j.get<std::string>());
            if (t == "true") return json(true);
            if (t == "false") return json(false);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, int>) {
        if (j.is_number_integer()) {
            // The unsigned check has to come before the signed read: 18446744073709551615 read as
            // int64 would wrap to -1 and pass the range test below.
            if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT32_MAX)) return std::nullopt;
            auto v = j.get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return json(int(v));
        }
        if (text)
            if (auto v = CSVReader::ParseInt(j.get<std::string>())) return json(*v);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
            return json(j.get<std::int64_t>());
        }
        if (text) {
            const std::string t = j.get<std::string>();
            const char* b = t.data();
            const char* e = b + t.size();
            // from_chars does not accept a leading plus sign, so it is stepped over here and "+5"
            // reads as 5.
            if (b != e && *b == '+') ++b;
            std::int64_t v = 0;
            auto [p, ec] = std::from_chars(b, e, v);
            // The whole text must be consumed, so "12a" fails on p == e, an overflow fails on ec,
            // and an empty text or a lone "+" yields no number.
            if (ec == std::errc() && p == e && b != e) return json(v);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, float>) {
        if (j.is_number()) {
            double d = j.get<double>();
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused along with infinities and values such as 1e39 that a float cannot hold.
            if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
                return std::nullopt;
            return floatJson(float(d));
        }
        if (text)
            if (auto v = CSVReader::ParseFloat(j.get<std::string>())) return floatJson(*v);
        return std::nullopt;
    } else {
        static_assert(std::is_same_v<T, std::string>);
        if (j.is_string()) return j;
        return std::nullopt;
    }
}

// Lays one stored value over the current one, with fit choosing the method by the field's type.
// The list, grid, hero and reward methods work on a copy and assign it to cur only after every
// part has passed, so a false return leaves cur as it was. note refers to the caller's string, and
// limit reaches only plain lists, not grid rows or a hero's option lists.
struct Fitter {
    Source src;
    std::string& note;
    size_t limit;

    void dropped(size_t have, size_t keep, const char* what) {
        // Only the first loss is kept. Rows and option lists are fitted before their container
        // reports, so a shortened row hides a later message about dropped rows.
        if (have > keep && note.empty())
            note = std::to_string(have) + " " + what + " stored, " + std::to_string(keep) + " kept";
    }

    // Writes in[0 .. n-1] over cur, n bounded by both lengths and the limit.
    template <class T>
    bool list(json& cur, const json& in, size_t bound) {
        if (!in.is_array()) return false;
        const size_t n = std::min({cur.size(), in.size(), bound});
        json out = cur;
        for (size_t i = 0; i < n; ++i) {
            auto v = scalar<T>(in[i], src);
            if (!v) return false;
            out[i] = std::move(*v);
        }
        // Entries past the bound are not reported as lost. With 10 current, 12 stored and a bound
        // of 8, n is 8 and min(12, 8) is also 8, so there is no note; without a bound the note is
        // "12 entries stored, 10 kept".
        dropped(std::min(in.size(), bound), n, "entries");
        cur = std::move(out);
        return true;
    }

    template <class T>
    bool grid(json& cur, const json& in) {
        if (!in.is_array()) return false;
        const size_t n = std::min(cur.size(), in.size());
        json out = cur;
        for (size_t r = 0; r < n; ++r)
            if (!list<T>(out[r], in[r], std::numeric_limits<size_t>::max())) return false;
        dropped(in.size(), n, "rows");
        cur = std::move(out);
        return true;
    }

    static const json* member(const json& o, const char* name) {
        auto it = o.find(name);
        return it == o.end() ? nullptr : &*it;
    }

    // All four members must be present and of the right type. Anything else in the current record
    // survives, because out starts as its copy.
    bool hero(json& cur, const json& in) {
        if (!in.is_object()) return false;
        const json *level = member(in, "Level"), *have = member(in, "HaveNumber"), *ids = member(in, "OptionID"),
                   *values = member(in, "OptionValue");
        if (!level || !have || !ids || !values) return false;
        auto l = scalar<int>(*level, src);
        auto h = scalar<int>(*have, src);
        if (!l || !h) return false;
        json out = cur;
        out["Level"] = *l;
        out["HaveNumber"] = *h;
        const auto all = std::numeric_limits<size_t>::max();
        if (!list<int>(out["OptionID"], *ids, all) || !list<float>(out["OptionValue"], *values, all)) return false;
        cur = std::move(out);
        return true;
    }

    bool heroes(json& cur, const json& in) {
        if (!in.is_array()) return false;
        const size_t n = std::min(cur.size(), in.size());
        json out = cur;
        for (size_t k = 0; k < n; ++k)
            if (!hero(out[k], in[k])) return false;
        dropped(in.size(), n, "heroes");
        cur = std::move(out);
        return true;
    }

    // Unlike list, this takes the length of the input. On failure out may be left partly filled,
    // so the caller must discard it, as bossRewards does with rec.
    bool intList(const json& in, json& out) {
        if (!in.is_array()) return false;
        out = json::array();
        for (const json& e : in) {
            auto v = scalar<int>(e, src);
            if (!v) return false;
            out.push_back(*v);
        }
        return true;
    }

    // Pending world-boss rewards have no fixed count: entry k is replaced and the list grows.
    bool bossRewards(json& cur, const json& in) {
        if (!in.is_array()) return false;
        json out = cur;
        // With two current records, three stored ones replace both and append a third, while a
        // single stored one replaces the first and leaves the second. One bad record refuses them
        // all.
        for (size_t k = 0; k < in.size(); ++k) {
            const json& e = in[k];
            if (!e.is_object()) return false;
            json rec = json::object();
            for (const char* name : {"Type", "Level", "Rank"}) {
                const json* m = member(e, name);
                auto v = m ? scalar<int>(*m, src) : std::nullopt;
                if (!v) return false;
                rec[name] = *v;
            }
            for (const char* name : {"ItemCount_Find", "ItemCount_Rank"}) {
                const json* m = member(e, name);
                if (!m || !intList(*m, rec[name])) return false;
            }
            if (k < out.size()) out[k] = std::move(rec);
            else out.push_back(std::move(rec));
        }
        cur = std::move(out);
        return true;
    }

    bool fit(const SavedFields::Ref& ref, json& cur, const json& in) {
        // The member pointer is used only for its type; no field is read or written through it.
        // std::string has to be matched among the scalars, since it also has a value_type and
        // would otherwise reach the list branch.
        return std::visit(
            [&](auto m) -> bool {
                using T = std::decay_t<decltype(std::declval<S&>().*m)>;
                if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                              std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
                    auto v = scalar<T>(in, src);
                    if (!v) return false;
                    cur = std::move(*v);
                    return true;
                } else if constexpr (std::is_same_v<T, S::IntGrid>) {
                    return grid<int>(cur, in);
                } else if constexpr (std::is_same_v<T, S::BoolGrid>) {
                    return grid<bool>(cur, in);
                } else if constexpr (std::is_same_v<T, std::vector<HeroDataSave>>) {
                    return heroes(cur, in);
                } else if constexpr (std::is_same_v<T, std::vector<WorldBossRewardSave>>) {
                    return bossRewards(cur, in);
                } else {
                    return list<typename T::value_type>(cur, in, limit);
                }
            },
            ref);
    }
};

}  // namespace

// Returns the fitted value without changing the Singleton; storing it is left to the caller. With
// a result, note is empty or tells what was cut off; with nullopt it gives the reason for the
// refusal.
std::optional<nlohmann::json> SavedFields::fitted(const Singleton& s, const std::string& key, const nlohmann::json& in,
                                                  Source source, std::string& note, size_t limit) {
    // A leftover text would keep dropped from reporting, since it writes only into an empty note.
    note.clear();
    const Entry* e = Find(key);
    if (!e || !e->value) {
        note = "no saved field has the key \"" + key + "\"";
        return std::nullopt;
    }
    std::optional<json> cur = getJson(s, key);
    Fitter f{source, note, limit};
    if (!cur || !f.fit(*e->value, *cur, in)) {
        note = "\"" + key + "\" holds a value that is not " + e->typeName();
        return std::nullopt;
    }
    return cur;
}
