#include "engine/localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace engine {

bool Localization::loadTable(const std::string& path) {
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
    loaded_ = true;
    for (auto& problem : table_.parse(csv)) logWarning("localization", sourceName, ": ", problem);
    warned_.clear();
    refreshAll();
}

void Localization::ensureLoaded() {
    if (!loaded_) loadTable(kDefaultTable);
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
        out += text[i++];
    }
    return out;
}

}  // namespace engine
