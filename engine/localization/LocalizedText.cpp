/*
 * Keeps a term and its parameters and writes the translated, filled-in text to the Text beside it.
 * Each setter stores its value and calls apply(), so term and parameters may be set in either
 * order; placeholders show until their values arrive.
 */
#include "engine/localization/LocalizedText.h"

#include <nlohmann/json.hpp>

#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

LocalizedText& LocalizedText::ensure(GameObject& object) {
    if (auto* t = object.getComponent<LocalizedText>()) return *t;
    return *object.addComponent<LocalizedText>();
}

void LocalizedText::setTerm(std::string term) {
    term_ = std::move(term);
    apply();
}

void LocalizedText::setParameter(const std::string& name, std::string value) {
    params_[name] = std::move(value);
    apply();
}

void LocalizedText::setParameters(std::map<std::string, std::string> params) {
    params_ = std::move(params);
    apply();
}

void LocalizedText::clearParameters() {
    params_.clear();
    apply();
}

void LocalizedText::apply() {
    World* w = worldIfAttached();
    Text* text = getComponent<Text>();
    // Setters may run before the component is attached or has a Text; the values stay stored for a
    // later apply().
    if (!w || !text || !alive()) return;
    if (term_.empty()) return;  // no term yet: the label keeps what it shows
    text->setText(formatTerm(w->service<Localization>().translate(term_), params_));
}

void LocalizedText::describe(nlohmann::json& out) const {
    out["term"] = term_;
    out["params"] = params_;
}

void registerLocalizationComponents() {
    // ensure() reuses a LocalizedText the object already has, so a template entry changes its term
    // and adds no second one. A missing or non-string term becomes empty, which leaves the label's
    // text alone.
    Resources::registerComponent("LocalizedText", [](GameObject& o, const nlohmann::json& j) -> Component* {
        auto& l = LocalizedText::ensure(o);
        auto term = j.find("term");
        l.setTerm(term != j.end() && term->is_string() ? term->get<std::string>() : std::string());
        return &l;
    });
}

}  // namespace engine
