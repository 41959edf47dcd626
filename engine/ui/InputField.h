#pragma once
// A one-line text entry. A click focuses it; while focused it takes the frame's typed text
// (Input::inputString, the stand-in for the on-screen keyboard): characters are appended up to
// the character limit (counted in UTF-16 units, 0 = no limit), '\b' deletes the last character,
// Enter ends the edit, other control characters are dropped. The edit also ends when the player
// presses elsewhere or the field is disabled; onEndEdit then gets the text. The text component
// (the child "Text", else the first Text below the field that is not the "Placeholder", unless
// set; looked up again while missing) shows what was typed with rich text off, since a
// player's tags must show as typed.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text;

// Applies one frame of typed text to `text` as described above; true when Enter ended the edit
// (what follows the Enter is dropped).
bool applyTyping(std::string& text, std::string_view typed, int characterLimit = 0);

class InputField : public Selectable {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) without ending an edit.
    void setText(const std::string& text);
    Text* textComponent() const;
    void setTextComponent(Text* text);

    bool focused() const { return focused_; }
    void activate();
    void deactivate();

    void awake() override;
    void update() override;
    void onDisable() override;
    void onPointerClick(const PointerEvent&) override;
    void describe(nlohmann::json& out) const override;

private:
    void show();
    void findTextComponent();
    std::string text_;
    Weak<Text> textComponent_;
    bool focused_ = false;
};

}  // namespace engine
