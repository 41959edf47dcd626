#pragma once
// Resources by path: object templates, text assets, sprites and audio clips.
//
// A template is either registered in code (a builder that makes the object tree) or a JSON file
// "<path>.json" under the data folder:
//   { "name": "Root", "active": true, "tag": "Untagged", "layer": 0,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "SomeComponent", ...values... } ],
//     "children": [ { ...same shape... } ] }
// Component types named in the JSON are made by factories registered by type name. The object's
// name defaults to the last part of the path, as the pool keys expect. A registered builder wins
// over a file of the same path.
//
// Missing sprites and clips are not errors: the art is not ours yet, so they come back as named
// placeholders. A missing template or text is an error the caller sees (nullptr / nullopt), and so
// is a template with a field of the wrong type or out of range: it is refused whole, and the log
// names the file and the field.

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Component;
class GameObject;
class World;

// A template field of the wrong type or out of range. Component factories throw it (the readers
// below do); the loader then refuses the whole template and says which file and field.
struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads field `key` of a template node: `fallback` when it is absent, a TemplateError when it is
// there but is not a T (numbers must fit T: no 1e20 for an int, nothing past the float range).
template <class T>
T templateField(const nlohmann::json& node, const char* key, T fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    const nlohmann::json& v = *it;
    auto refuse = [&](const char* what) -> T { throw TemplateError(std::string("'") + key + "' must be " + what); };
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.get<bool>() : refuse("true or false");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.is_string() ? v.get<std::string>() : refuse("a text");
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) <= 4, "whole-number fields are at most 32 bits");
        if (v.is_number_integer()) {
            if (v.is_number_unsigned() ? v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                                       : v.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                                             v.get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max()))
                return static_cast<T>(v.get<long long>());
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                d <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(d);
        }
        return refuse("a whole number in range");
    } else {
        static_assert(std::is_floating_point_v<T>, "a template field is a bool, a text or a number");
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(d);
        }
        return refuse("a number in range");
    }
}

struct Sprite {
    std::string path;
    std::string file;        // the picture on disk, empty for a placeholder
    bool placeholder = true;
};

struct AudioClip {
    std::string path;
    std::string file;        // the sound on disk, empty for a placeholder
    bool placeholder = true;
    float length = 0;        // seconds; 0 when unknown or a placeholder
};

class Resources {
public:
    using TemplateBuilder = std::function<std::unique_ptr<GameObject>(World&)>;
    using ComponentFactory = std::function<Component*(GameObject&, const nlohmann::json&)>;

    // The folder resources are read from: $GAME_DATA_DIR, else the repository's data folder.
    static const std::string& dataRoot();
    static void setDataRoot(std::string dir);

    // Text of "<path>", "<path>.csv", "<path>.txt" or "<path>.json" under the data root.
    static std::optional<std::string> loadText(const std::string& path);

    static void registerTemplate(const std::string& path, TemplateBuilder builder);
    static void registerComponent(const std::string& type, ComponentFactory factory);
    static bool hasTemplate(const std::string& path);
    // A fresh object tree from the template, attached under `parent` (or as a root of the active
    // scene). nullptr, with an error in the log, when there is no such template.
    static GameObject* instantiate(World& world, const std::string& path, GameObject* parent = nullptr);
    // The same tree, detached, for callers that attach it themselves.
    static std::unique_ptr<GameObject> build(World& world, const std::string& path);
    // Builds an object tree from a JSON description (see above); nullptr, with the reason (the
    // field's place, for example "children[1].layer: ...") in `error`, when a field is wrong.
    static std::unique_ptr<GameObject> buildFromJson(World& world, const nlohmann::json& node,
                                                     const std::string& defaultName, std::string* error = nullptr);

    static std::shared_ptr<const Sprite> sprite(const std::string& path);
    static std::shared_ptr<const AudioClip> audioClip(const std::string& path);
    static void clearCaches();

    // The last part of a resource path ("4UI/GameTutorial" -> "GameTutorial").
    static std::string leafName(const std::string& path);
};

}  // namespace engine
