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
// placeholders. A missing template or text is an error the caller sees (nullptr / nullopt).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Component;
class GameObject;
class World;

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
    // Builds an object tree from a JSON description (see above).
    static std::unique_ptr<GameObject> buildFromJson(World& world, const nlohmann::json& node,
                                                     const std::string& defaultName);

    static std::shared_ptr<const Sprite> sprite(const std::string& path);
    static std::shared_ptr<const AudioClip> audioClip(const std::string& path);
    static void clearCaches();

    // The last part of a resource path ("4UI/GameTutorial" -> "GameTutorial").
    static std::string leafName(const std::string& path);
};

}  // namespace engine
