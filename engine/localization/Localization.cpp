/*
 * Looks up terms in a table that is read on first use and pushes the results into every
 * LocalizedText of the world. Lookups and language changes go through ensureLoaded(), which reads
 * the main table and then the feature files. A new table or language ends in refreshAll(), whose
 * labels call back into translate().
 */
#include "engine/localization/Localization.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace engine {

bool Localization::loadTable(const std::string& path) {
    // Set even when the read fails, so later lookups do not try the file again.
    loaded_ = true;
    auto text = Resources::loadText(path);
    if (!text) {
        logError("localization", "there is no term table '", path, "'; texts show their term keys");
        table_ = TermTable();
        return false;
    }
    loadTableText(*text, path);
    return true;
}

void Localization::loadTableText(const std::string& csv, const std::string& sourceName) {
    // Must be set before refreshAll(): the labels call translate(), which would otherwise enter
    // ensureLoaded() and load the default table over this one.
    loaded_ = true;
    for (auto& problem : table_.parse(csv)) logWarning("localization", sourceName, ": ", problem);
    warned_.clear();
    refreshAll();
}

void Localization::ensureLoaded() {
    if (loaded_) return;
    loadTable(kDefaultTable);
    // Each feature may keep its terms in a file of its own beside the main table
    // (data/terms/<Feature>.csv); they are added in name order.
    std::error_code ec;
    // The names are collected and sorted because directory order is unspecified. With the error
    // code, a missing folder gives an empty loop and no exception.
    std::vector<std::string> extra;
    for (auto& entry : std::filesystem::directory_iterator(Resources::dataRoot() + "/terms", ec)) {
        auto name = entry.path().filename().string();
        if (entry.path().extension() == ".csv" && name != "Terms.csv") extra.push_back(entry.path().stem().string());
    }
    std::sort(extra.begin(), extra.end());
    for (auto& stem : extra) {
        auto text = Resources::loadText("terms/" + stem);
        if (!text) continue;
        for (auto& problem : table_.add(*text)) logWarning("localization", "terms/", stem, ": ", problem);
    }
    // The refresh inside loadTable() ran before these terms were added, so labels that use them
    // need another.
    if (!extra.empty()) refreshAll();
}

const TermTable& Localization::table() {
    ensureLoaded();
    return table_;
}

bool Localization::setLanguage(const std::string& name) {
    ensureLoaded();
    language_ = name;
    bool known = table_.hasLanguage(name);
    if (!known) logWarning("localization", "the term table has no language '", name, "'; texts show ", kFallbackLanguage);
    refreshAll();
    return known;
}

std::optional<std::string> Localization::find(const std::string& term) {
    ensureLoaded();
    if (auto t = table_.find(term, language_)) return t;
    return table_.find(term, kFallbackLanguage);
}

std::string Localization::translate(const std::string& term) {
    if (auto t = find(term)) return *t;
    // insert() reports true only for a new entry, so a missing term is logged once until a table
    // is loaded, not at each refresh.
    if (!term.empty() && warned_.insert(term).second)
        logWarning("localization", "no text for the term '", term, "'; showing the key");
    return term;
}

void Localization::refreshAll() {
    for (LocalizedText* t : world_.findObjectsOfType<LocalizedText>(true)) t->apply();
}

std::string formatTerm(const std::string& text, const std::map<std::string, std::string>& params) {
    if (params.empty()) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            if (close != std::string::npos) {
                auto it = params.find(text.substr(i + 1, close - i - 1));
                if (it != params.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed brace is copied as one character and the scan goes on right
        // behind it. With TAG = 3, "{a {TAG}" first looks up "a {TAG", finds nothing, copies the
        // brace and ends as "{a 3".
        out += text[i++];
    }
    return out;
}

}  // namespace engine
