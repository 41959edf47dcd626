#pragma once
// The localisation service of a world: the term table and the current language.
//
//   auto& loc = world.service<Localization>();
//   loc.setLanguage("한국어");                 // every LocalizedText shows the new language at once
//   loc.translate("MaxLevel");               // the current language's text
//
// The table is data/terms/Terms.csv plus every other data/terms/*.csv (one per feature, added in
// name order), read on first use (loadTable picks another). A term missing
// from the current language (no column, or an empty cell) falls back to English ("영어"); a term
// missing from the table shows its key, so a forgotten row is visible on screen.
//
// Parameters: a text names a parameter as {NAME} ("Wave {TAG}/{TAG1}"); formatTerm replaces each
// {NAME} that has a value and leaves the others as written. Values are inserted as they are and
// never expanded again, so a player's name with braces in it stays as typed.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/localization/TermTable.h"

namespace engine {

class World;

class Localization {
public:
    static constexpr const char* kDefaultTable = "terms/Terms";
    static constexpr const char* kFallbackLanguage = "영어";

    explicit Localization(World& world) : world_(world) {}

    // Reads a table through Resources::loadText; false (with an error in the log) when the text is
    // missing. Problems in the rows are logged as warnings; the readable rows are kept.
    bool loadTable(const std::string& path);
    void loadTableText(const std::string& csv, const std::string& sourceName = "terms");
    const TermTable& table();

    const std::string& language() const { return language_; }
    // Sets the language by name and refreshes every localised text of the world. Returns false
    // when the table has no column of that name (the name is kept; texts show English).
    bool setLanguage(const std::string& name);

    std::optional<std::string> find(const std::string& term);
    // The term's text in the current language, else in English, else the term itself.
    std::string translate(const std::string& term);

    // Re-applies every LocalizedText of the loaded scenes (inactive ones too).
    void refreshAll();

private:
    void ensureLoaded();
    World& world_;
    TermTable table_;
    bool loaded_ = false;
    std::string language_ = kFallbackLanguage;
    std::set<std::string> warned_;
};

// Replaces {NAME} placeholders by their values in one pass.
std::string formatTerm(const std::string& text, const std::map<std::string, std::string>& params);

}  // namespace engine
