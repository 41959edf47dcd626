#pragma once
// Shows a term of the term table on the Text of the same object, with named parameters:
//
//   auto& label = LocalizedText::ensure(*tutorialText);
//   label.setTerm("TutorialText1");
//   label.setParameter("TAG", "0/3");        // the Text reads e.g. "Step 0/3" right away
//
// Every change is applied at once, so the Text's string can be read back in the same call; a
// change of language re-applies the term and its parameters (text written into the Text by hand
// since then is replaced, as with any localised label).

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class LocalizedText : public Component {
public:
    // The object's LocalizedText, added when missing.
    static LocalizedText& ensure(GameObject& object);

    const std::string& term() const { return term_; }
    void setTerm(std::string term);
    const std::map<std::string, std::string>& parameters() const { return params_; }
    void setParameter(const std::string& name, std::string value);
    void setParameters(std::map<std::string, std::string> params);
    void clearParameters();

    // Writes the current text into the Text of the object (nothing when it has none).
    void apply();

    void describe(nlohmann::json& out) const override;

protected:
    void onObjectActivated() override { apply(); }

private:
    std::string term_;
    std::map<std::string, std::string> params_;
};

// Registers {"type":"LocalizedText","term":"..."} for JSON templates (Resources.h); call it once at
// start-up with registerWidgetComponents.
void registerLocalizationComponents();

}  // namespace engine
