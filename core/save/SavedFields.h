#pragma once
// The registry of the manager's saved fields: each one declared once, in load order, with its
// save key (also its server column), its type and its default. The save file, the server row and
// the headless driver's `set KEY VALUE` / `get KEY` all go through it.
//
// Text forms: numbers in decimal, bools "true" / "false" (any letter case), texts as they are;
// arrays and record lists as JSON (records as objects keyed by their field names). Fixed-size
// arrays keep their shape: a value of another shape is refused and nothing changes.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Singleton.h"

class SavedFields {
public:
    using Ref = std::variant<int Singleton::*, std::int64_t Singleton::*, float Singleton::*,
                             bool Singleton::*, std::string Singleton::*,
                             std::vector<int> Singleton::*, std::vector<std::int64_t> Singleton::*,
                             std::vector<bool> Singleton::*, std::vector<std::string> Singleton::*,
                             Singleton::IntGrid Singleton::*, Singleton::BoolGrid Singleton::*,
                             std::vector<HeroDataSave> Singleton::*,
                             std::vector<WorldBossRewardSave> Singleton::*>;

    struct Entry {
        std::string field;                  // the manager's field ("GoldNumber")
        std::string key;                    // its save key and server column ("Gold")
        std::string Singleton::* keyField;  // the twin that holds the key (GoldNumber_Key)
        std::optional<Ref> value;           // none for a key that is only tested for existence
        // Sets the default; empty for fields the reset leaves as they are.
        std::function<void(Singleton&)> reset;

        // "int", "long", "float", "bool", "string", "int[]", ..., "HeroDataSave[]"; "none".
        std::string typeName() const;
    };

    static const std::vector<Entry>& All();
    static const Entry* Find(const std::string& key);

    // Writes every key text into its twin field, and the save file's name into SavePath.
    static void AssignKeys(Singleton& s);
    // Sets every field that has a default to it, in load order.
    static void ResetDefaults(Singleton& s);

    static std::optional<nlohmann::json> getJson(const Singleton& s, const std::string& key);
    static bool setJson(Singleton& s, const std::string& key, const nlohmann::json& value, std::string& error);

    // Where a stored value comes from: the save file holds typed values; the server row's
    // flattened values may carry numbers and booleans as text ("12", "TRUE").
    enum class Source { SaveFile, ServerRow };
    // The stored value `in` laid over the field's current value, in the field's exact shape (ready
    // for setJson): lists and grids keep their sizes, entries the input lacks keep their current
    // values, entries past the field's size are dropped (`note` then says so); at most `limit`
    // entries of a plain list are taken. Pending world-boss rewards are replaced entry by entry and
    // may grow. nullopt, with `note` saying why, when any part used is of the wrong type.
    static std::optional<nlohmann::json> fitted(const Singleton& s, const std::string& key, const nlohmann::json& in,
                                                Source source, std::string& note,
                                                size_t limit = static_cast<size_t>(-1));

    static std::optional<std::string> getAsText(const Singleton& s, const std::string& key);
    static bool setFromText(Singleton& s, const std::string& key, const std::string& text, std::string& error);
    // The same on the live manager; fails when there is none.
    static std::optional<std::string> getAsText(const std::string& key);
    static bool setFromText(const std::string& key, const std::string& text, std::string& error);

    static constexpr const char* SaveFileName = "SaveData1";
};
