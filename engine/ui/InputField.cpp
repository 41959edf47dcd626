/*
 * Edits one line of text from typed input and mirrors it into a label. A click sets the focus both
 * here and in the pointer router, update() then feeds each frame's typed text through
 * applyTyping(), and deactivate() clears both sides before it reports the final text.
 */
#include "engine/ui/InputField.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

namespace {
void popLastCharacter(std::string& s) {
    if (s.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so the two bytes C3 A9
    // go together and no half character is left.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}
}  // namespace

void InputField::setText(const std::string& t) {
    std::string cut = characterLimit > 0 ? std::string(text::truncateUtf16(t, characterLimit)) : t;
    if (cut == text_) return;
    text_ = std::move(cut);
    show();
    onValueChanged.invoke(text_);
}

Text* InputField::textComponent() const { return textComponent_.get(); }

void InputField::setTextComponent(Text* t) {
    textComponent_ = t;
    if (t) t->richText = false;
    show();
}

void InputField::show() {
    if (!textComponent_.get()) findTextComponent();
    if (Text* t = textComponent_.get()) t->setText(text_);
}

void InputField::findTextComponent() {
    if (!gameObject()) return;
    // The usual children are a "Placeholder" text and the "Text" that shows the entry.
    Text* found = nullptr;
    if (GameObject* child = gameObject()->findChild("Text")) found = child->getComponent<Text>();
    for (auto& child : gameObject()->children()) {
        if (found) break;
        if (child->name() != "Placeholder") found = child->getComponentInChildren<Text>(true);
    }
    if (found) {
        textComponent_ = found;
        found->richText = false;
    }
}

void InputField::awake() { show(); }

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    world().service<PointerRouter>().setFocused(this);
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the router is told, because setFocused(nullptr) calls deactivate() on this
    // field again. That inner call returns at once, so onEndEdit fires once. The focus test below
    // keeps a field that was just replaced from clearing its successor.
    focused_ = false;
    if (World* w = worldIfAttached())
        if (PointerRouter* r = w->findService<PointerRouter>(); r && r->focused() == this) r->setFocused(nullptr);
    onEndEdit.invoke(text_);
}

bool applyTyping(std::string& text, std::string_view typed, int characterLimit) {
    for (size_t i = 0; i < typed.size();) {
        size_t len;
        char32_t cp = text::decodeUtf8(typed, i, len);
        std::string_view bytes(typed.data() + i, len);
        i += len;
        if (cp == U'\b' || cp == 0x7F) {
            popLastCharacter(text);
        } else if (cp == U'\n' || cp == U'\r') {
            return true;
        } else if (cp < 0x20 || cp == U'\uFFFD') {
            continue;  // control characters and malformed bytes never reach the text
        } else {
            // Code points from 0x10000 up take two UTF-16 units. With a limit of 5 and 4 units
            // used, such a character is skipped, yet a later one-unit character in the same input
            // still fits.
            size_t units = cp >= 0x10000 ? 2 : 1;
            if (characterLimit > 0 && text::utf16Length(text) + units > static_cast<size_t>(characterLimit)) continue;
            text.append(bytes);
        }
    }
    return false;
}

void InputField::update() {
    if (!focused_) return;
    const std::string& typed = world().input().inputString();
    if (typed.empty()) return;
    // Working on a copy gives one change event however much was typed, and none when a character
    // and a '\b' cancel out.
    std::string next = text_;
    const bool submit = applyTyping(next, typed, characterLimit);
    if (next != text_) {
        text_ = std::move(next);
        show();
        onValueChanged.invoke(text_);
    }
    // Comes last, so listeners get the changed text before onEndEdit.
    if (submit) deactivate();
}

void InputField::onDisable() { deactivate(); }

void InputField::onPointerClick(const PointerEvent&) { activate(); }

void InputField::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["focused"] = focused_;
    out["interactable"] = isInteractable();
}

}  // namespace engine
