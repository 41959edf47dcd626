/*
 * Registers the builders that turn JSON template entries into widget components. A builder adds
 * its component to the given object, fills it through the small field readers and returns it; the
 * rect transform comes from ensureRectTransform instead. A missing field falls back to a fixed
 * default or to what the component already holds. A wrong type or list length throws
 * TemplateError, while an unreadable colour or unknown alignment name is logged and the build goes
 * on.
 */
#include "engine/ui/WidgetTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

using json = nlohmann::json;

// One number of the list in field `key`.
float number(const char* key, const json& v) {
    // Wraps the bare element in an object so that templateField's checks can be reused. Its error
    // would name the made-up field "value", so it is replaced by one naming the real key.
    try {
        return templateField(json::object({{"value", v}}), "value", 0.0f);
    } catch (const TemplateError&) {
        throw TemplateError(std::string("'") + key + "' must hold numbers in range");
    }
}

// Field readers: the fallback when a field is absent, a TemplateError (the template is refused,
// naming the field) when it is there with the wrong type or out of range.
Vector2 vec2(const json& j, const char* key, Vector2 fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array() || it->size() != 2) throw TemplateError(std::string("'") + key + "' must be a list of 2 numbers");
    return {number(key, (*it)[0]), number(key, (*it)[1])};
}

template <class T>
T num(const json& j, const char* key, T fallback) {
    return templateField(j, key, fallback);
}

bool flag(const json& j, const char* key, bool fallback) { return templateField(j, key, fallback); }

std::string str(const json& j, const char* key, const std::string& fallback = "") {
    return templateField(j, key, fallback);
}

Color color(const json& j, Color fallback) {
    // A missing colour and an empty string both give the fallback without a warning.
    std::string hex = str(j, "color");
    Color c = fallback;
    if (!hex.empty() && !Color::fromHex(hex.c_str(), c))
        logWarning("ui", "a template colour '", hex, "' is not #RRGGBB or #RRGGBBAA");
    return c;
}

TextAnchor anchor(const json& j, TextAnchor fallback) {
    // The index of a name is cast to TextAnchor, so this order must match the enum's values:
    // "MiddleCenter" is found at 4 and becomes value 4.
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    // One reader serves texts ("alignment") and layout groups ("childAlignment"); when both keys
    // are there, "alignment" wins.
    std::string name = str(j, j.contains("alignment") ? "alignment" : "childAlignment");
    if (name.empty()) return fallback;
    for (int i = 0; i < 9; ++i)
        if (name == names[i]) return static_cast<TextAnchor>(i);
    logWarning("ui", "a template alignment '", name, "' is unknown");
    return fallback;
}

void layoutCommon(LayoutGroup& g, const json& j) {
    if (auto it = j.find("padding"); it != j.end()) {
        if (!it->is_array() || it->size() != 4) throw TemplateError("'padding' must be a list of 4 numbers");
        g.padding = {number("padding", (*it)[0]), number("padding", (*it)[1]), number("padding", (*it)[2]),
                     number("padding", (*it)[3])};
    }
    // The group's present alignment is the fallback, so a template without the key leaves it
    // alone.
    g.childAlignment = anchor(j, g.childAlignment);
}

void graphicCommon(Graphic& g, const json& j) {
    // The fallbacks come from the graphic itself, so images and texts can differ in their defaults
    // while sharing this code.
    g.setColor(color(j, g.color()));
    g.raycastTarget = flag(j, "raycastTarget", g.raycastTarget);
}

}  // namespace

void registerWidgetComponents() {
    Resources::registerComponent("RectTransform", [](GameObject& o, const json& j) -> Component* {
        // Defaults are read from the transform, so a field left out keeps the value it has now.
        RectTransform& rt = ensureRectTransform(o);
        rt.anchorMin = vec2(j, "anchorMin", rt.anchorMin);
        rt.anchorMax = vec2(j, "anchorMax", rt.anchorMax);
        rt.pivot = vec2(j, "pivot", rt.pivot);
        rt.sizeDelta = vec2(j, "size", rt.sizeDelta);
        return &rt;
    });
    Resources::registerComponent("Canvas", [](GameObject& o, const json& j) -> Component* {
        auto* c = o.addComponent<Canvas>();
        c->sortingOrder = num(j, "sortingOrder", 0);
        c->overrideSorting = flag(j, "overrideSorting", false);
        return c;
    });
    Resources::registerComponent("CanvasScaler", [](GameObject& o, const json& j) -> Component* {
        auto* s = o.addComponent<CanvasScaler>();
        s->referenceResolution = vec2(j, "referenceResolution", s->referenceResolution);
        s->setMatchWidthOrHeight(num(j, "match", 0.0f));
        return s;
    });
    Resources::registerComponent("CanvasGroup", [](GameObject& o, const json& j) -> Component* {
        auto* g = o.addComponent<CanvasGroup>();
        g->setAlpha(num(j, "alpha", 1.0f));
        g->interactable = flag(j, "interactable", true);
        g->blocksRaycasts = flag(j, "blocksRaycasts", true);
        return g;
    });
    Resources::registerComponent("Image", [](GameObject& o, const json& j) -> Component* {
        auto* img = o.addComponent<Image>();
        graphicCommon(*img, j);
        // Without a sprite path the setter is not called at all, and the image keeps its initial
        // state.
        if (std::string s = str(j, "sprite"); !s.empty()) img->setSprite(s);
        img->setFillAmount(num(j, "fill", 1.0f));
        return img;
    });
    Resources::registerComponent("Text", [](GameObject& o, const json& j) -> Component* {
        auto* t = o.addComponent<Text>();
        graphicCommon(*t, j);
        t->setText(str(j, "text"));
        t->fontSize = num(j, "fontSize", t->fontSize);
        t->alignment = anchor(j, t->alignment);
        t->richText = flag(j, "richText", true);
        return t;
    });
    Resources::registerComponent("Button", [](GameObject& o, const json& j) -> Component* {
        auto* b = o.addComponent<Button>();
        b->setInteractable(flag(j, "interactable", true));
        return b;
    });
    Resources::registerComponent("Toggle", [](GameObject& o, const json& j) -> Component* {
        auto* t = o.addComponent<Toggle>();
        t->setInteractable(flag(j, "interactable", true));
        // Set quietly, since building a template is not a change made by the player.
        t->setIsOnWithoutNotify(flag(j, "isOn", false));
        return t;
    });
    Resources::registerComponent("Slider", [](GameObject& o, const json& j) -> Component* {
        auto* s = o.addComponent<Slider>();
        s->setInteractable(flag(j, "interactable", true));
        // The order matters, because the value is clamped and rounded by what is set before it.
        // With max 100 and value 40, setting the value first would cut it to the initial maximum
        // of 1.
        s->wholeNumbers = flag(j, "wholeNumbers", false);
        s->setRange(num(j, "min", 0.0f), num(j, "max", 1.0f));
        s->setValueWithoutNotify(num(j, "value", 0.0f));
        return s;
    });
    Resources::registerComponent("Scrollbar", [](GameObject& o, const json& j) -> Component* {
        auto* s = o.addComponent<Scrollbar>();
        s->setInteractable(flag(j, "interactable", true));
        // This value holds until the bar is linked to a scroll view, which then overwrites it with
        // its own position.
        s->setValueWithoutNotify(num(j, "value", 1.0f));
        return s;
    });
    Resources::registerComponent("ScrollRect", [](GameObject& o, const json& j) -> Component* {
        auto* s = o.addComponent<ScrollRect>();
        s->vertical = flag(j, "vertical", true);
        // Just the path is stored; ScrollRect::linkByName resolves it on awake and tries again at
        // the end of each frame while there is no content.
        s->contentPath = str(j, "content");
        return s;
    });
    Resources::registerComponent("InputField", [](GameObject& o, const json& j) -> Component* {
        auto* f = o.addComponent<InputField>();
        f->characterLimit = num(j, "characterLimit", 0);
        return f;
    });
    Resources::registerComponent("EventTrigger", [](GameObject& o, const json&) -> Component* {
        return o.addComponent<EventTrigger>();
    });
    Resources::registerComponent("GridLayoutGroup", [](GameObject& o, const json& j) -> Component* {
        auto* g = o.addComponent<GridLayoutGroup>();
        layoutCommon(*g, j);
        g->cellSize = vec2(j, "cellSize", g->cellSize);
        g->spacing = vec2(j, "spacing", g->spacing);
        // Absent, zero or negative columns leave the group's constraint as it is; 3 fixes the grid
        // at three columns.
        if (int cols = num(j, "columns", 0); cols > 0) {
            g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            g->constraintCount = cols;
        }
        return g;
    });
    // Generic because the two list groups share these fields, with spacing as a single number
    // where the grid takes a pair. The spelled-out return type makes both builders return the base
    // pointer.
    auto line = [](auto* g, const json& j) -> Component* {
        layoutCommon(*g, j);
        g->spacing = num(j, "spacing", 0.0f);
        g->controlChildCrossSize = flag(j, "controlChildCrossSize", false);
        return g;
    };
    // The helper is captured by copy, since the builder is called after this function has returned
    // and its locals are gone.
    Resources::registerComponent("VerticalLayoutGroup", [line](GameObject& o, const json& j) {
        return line(o.addComponent<VerticalLayoutGroup>(), j);
    });
    Resources::registerComponent("HorizontalLayoutGroup", [line](GameObject& o, const json& j) {
        return line(o.addComponent<HorizontalLayoutGroup>(), j);
    });
}

}  // namespace engine
