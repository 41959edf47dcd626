/*
 * Turns resource paths into object trees, text, sprites and sound clips. One process-wide registry
 * holds the data folder, the registered builders and factories, and the caches. A template path
 * goes to a registered builder first, then to a cached JSON document, then to a file; buildNode
 * makes the tree from JSON by recursion. Field errors travel as TemplateError up to buildFromJson,
 * which turns them into nullptr and a reason that build logs. Builders and factories have to be
 * registered before a template that needs them is built.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonChecks.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#ifndef ENGINE_DEFAULT_DATA_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define ENGINE_DEFAULT_DATA_DIR "data"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
// Templates and factories are registrations and outlive clearCaches; sprites, clips and
// jsonTemplates are caches that can be filled again from disk.
struct Registry {
    std::string root;
    std::map<std::string, Resources::TemplateBuilder> templates;
    std::map<std::string, Resources::ComponentFactory> factories;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::map<std::string, nlohmann::json> jsonTemplates;
};

// Made on first use, so code that registers during static initialisation finds it ready whatever
// the order of the source files. The environment is read just this once.
Registry& registry() {
    static Registry r = [] {
        Registry reg;
        const char* env = std::getenv("GAME_DATA_DIR");
        // A variable that is set but empty counts as unset.
        reg.root = env && *env ? env : ENGINE_DEFAULT_DATA_DIR;
        return reg;
    }();
    return r;
}

// Resource paths come from game code and data; keep them inside the data folder.
bool safeRelative(const std::string& path) {
    // Joining a path that starts with '/' to the root would replace the root instead of extending
    // it.
    if (path.empty() || path[0] == '/') return false;
    fs::path p(path);
    // Compares whole path parts, so "a/../b" is refused while a name such as "a..b" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// Opens at the end so that tellg gives the size. Returns nullopt when the file cannot be opened;
// an empty file gives an empty text.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the size the file has, instead of a stream copy that grows by doubling (the
    // stage table is read as a battle opens). Whatever the file gained since is read on after.
    const std::streamoff size = in.tellg();
    std::string text;
    if (size > 0 && in.seekg(0)) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        // Cuts the text to what was really read, so a file that shrank leaves no zero bytes at the
        // end.
        text.resize(static_cast<size_t>(in.gcount()));
        // A short read has met the end of the file, so there is nothing more to fetch.
        if (!in) return text;
    } else {
        // The size is zero or unknown (tellg gives -1 on failure). The error flags are cleared,
        // since a failed stream would refuse the reads below.
        in.clear();
        in.seekg(0);
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    return text;
}

// Tries the extensions in the order given and returns the first regular file; a folder of that
// name is passed over. The error_code form makes a failed lookup count as not found instead of
// throwing.
std::optional<fs::path> findFile(const std::string& path, std::initializer_list<const char*> extensions) {
    if (!safeRelative(path)) return std::nullopt;
    for (const char* ext : extensions) {
        fs::path f = fs::path(registry().root) / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return std::nullopt;
}

// Nesting allowed in a template file; far more than any screen needs, and few enough that
// building the tree (which recurses) stays shallow.
constexpr size_t kMaxTemplateDepth = 64;

// Gives the fallback only when the key is absent. A list of two numbers gets z = 0, so [4, 5]
// becomes (4, 5, 0).
Vector3 vec3(const nlohmann::json& node, const char* key, Vector3 fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    const nlohmann::json& j = *it;
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw TemplateError(std::string("'") + key + "' must be a list of 2 or 3 numbers");
    // The numbers get field names so that templateField can check their type and range.
    nlohmann::json xyz = nlohmann::json::object({{"x", j[0]}, {"y", j[1]}, {"z", j.size() > 2 ? j[2] : nlohmann::json(0)}});
    try {
        return {templateField(xyz, "x", 0.0f), templateField(xyz, "y", 0.0f), templateField(xyz, "z", 0.0f)};
    } catch (const TemplateError&) {
        // Thrown again under the caller's key, as the inner message would name "x", "y" or "z".
        throw TemplateError(std::string("'") + key + "' must be a list of 2 or 3 numbers in range");
    }
}

std::unique_ptr<GameObject> buildNode(World& world, const nlohmann::json& node, const std::string& defaultName,
                                      const std::string& where, size_t depth);

const nlohmann::json* listField(const nlohmann::json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end()) return nullptr;
    if (!it->is_array()) throw TemplateError(std::string("'") + key + "' must be a list");
    return &*it;
}

// Builds one object, then its components, then its children by recursion. `where` is the node's
// place in the template, empty for the root, and goes in front of error messages.
std::unique_ptr<GameObject> buildNode(World& world, const nlohmann::json& node, const std::string& defaultName,
                                      const std::string& where, size_t depth) {
    auto here = [&](const std::string& what) { return where.empty() ? what : where + "." + what; };
    if (!node.is_object()) throw TemplateError((where.empty() ? std::string("the template") : where) + " must be an object");
    if (depth > kMaxTemplateDepth) throw TemplateError(where + ": objects nest too deeply");
    // Owned here until it is returned, so a throw further down also destroys the part already
    // built.
    std::unique_ptr<GameObject> obj;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    try {
        obj = GameObject::createDetached(world, templateField(node, "name", defaultName));
        obj->setTag(templateField(node, "tag", std::string("Untagged")));
        int layer = templateField(node, "layer", 0);
        if (layer < 0 || layer >= kLayerCount) throw TemplateError("'layer' must be a whole number from 0 to 31");
        obj->setLayer(layer);
        obj->setLocalPosition(vec3(node, "position", {}));
        obj->setLocalEulerAngles(vec3(node, "rotation", {}));
        obj->setLocalScale(vec3(node, "scale", Vector3::one()));
        obj->setActive(templateField(node, "active", true));
        components = listField(node, "components");
        children = listField(node, "children");
    } catch (const TemplateError& e) {
        // A bad layer in the second child reads "children[1].'layer' must be ...". Components and
        // children are built outside this try because their errors already carry their place;
        // catching them here would add it twice.
        throw TemplateError(here(e.what()));
    }
    if (components) {
        for (size_t i = 0; i < components->size(); ++i) {
            const nlohmann::json& c = (*components)[i];
            std::string at = here("components[" + std::to_string(i) + "]");
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw TemplateError(at + " must be an object with a text 'type'");
            std::string type = c["type"].get<std::string>();
            auto f = registry().factories.find(type);
            if (f == registry().factories.end()) {
                // An unknown type does not refuse the template: it is logged and skipped, and the
                // rest is still built.
                logError("resources", "template '", defaultName, "' names the unknown component type '", type, "'");
                continue;
            }
            try {
                // The returned pointer is not used, so the factory itself has to attach its
                // component to the object.
                f->second(*obj, c);
            } catch (const std::exception& e) {  // a TemplateError, or a factory that read a field unchecked
                throw TemplateError(at + " (" + type + "): " + e.what());
            }
        }
    }
    if (children) {
        for (size_t i = 0; i < children->size(); ++i)
            obj->addChild(buildNode(world, (*children)[i], "GameObject", here("children[" + std::to_string(i) + "]"),
                                    depth + 1));
    }
    return obj;
}
}  // namespace

const std::string& Resources::dataRoot() { return registry().root; }
// Cache entries are keyed by resource path without the root, so those of the old folder must go.
void Resources::setDataRoot(std::string dir) {
    registry().root = std::move(dir);
    clearCaches();
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    // The bare path comes first, so a file of exactly that name wins over one with an extension
    // added. Text is not cached; each call reads the disk.
    auto f = findFile(path, {"", ".csv", ".txt", ".json"});
    if (!f) return std::nullopt;
    return readFile(*f);
}

void Resources::registerTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its builder.
    registry().templates[path] = std::move(builder);
}

void Resources::registerComponent(const std::string& type, ComponentFactory factory) {
    registry().factories[type] = std::move(factory);
}

// For a file this checks only that it exists; build can still refuse its content.
bool Resources::hasTemplate(const std::string& path) {
    return registry().templates.count(path) || findFile(path, {".json"}).has_value();
}

std::string Resources::leafName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // A path without a slash is returned whole; one that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only TemplateError becomes nullptr here; other exceptions pass on to the caller.
std::unique_ptr<GameObject> Resources::buildFromJson(World& world, const nlohmann::json& node,
                                                     const std::string& defaultName, std::string* error) {
    try {
        return buildNode(world, node, defaultName, "", 0);
    } catch (const TemplateError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::unique_ptr<GameObject> Resources::build(World& world, const std::string& path) {
    Registry& reg = registry();
    if (auto it = reg.templates.find(path); it != reg.templates.end()) {
        auto obj = it->second(world);
        return obj;
    }
    auto cached = reg.jsonTemplates.find(path);
    if (cached == reg.jsonTemplates.end()) {
        auto file = findFile(path, {".json"});
        if (!file) {
            logError("resources", "there is no template '", path, "'");
            return nullptr;
        }
        auto text = readFile(*file);
        // Each object of the tree is two levels of JSON (the object and its "children" list).
        nlohmann::json j;
        // An object at depth 64 opens at JSON level 2 * 64 + 1 = 129, so the limit of 136 leaves 7
        // levels for its lists and component values. Text beyond it is not parsed: j stays null
        // and is refused below, as is a file that could not be read.
        if (jsonTextDepth(text.value_or(""), 2 * kMaxTemplateDepth + 8) <= 2 * kMaxTemplateDepth + 8)
            j = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            logError("resources", "the template file ", file->string(), " is not a JSON object (or nests too deeply)");
            return nullptr;
        }
        // Only the parsed document is kept; each call builds a new tree from it. Missing or
        // malformed files are not cached, so the next call looks again.
        cached = reg.jsonTemplates.emplace(path, std::move(j)).first;
    }
    std::string error;
    auto obj = buildFromJson(world, cached->second, leafName(path), &error);
    if (!obj) {
        logError("resources", "the template file ", findFile(path, {".json"}).value_or(path).string(),
                 " is refused: ", error);
        reg.jsonTemplates.erase(path);  // an edited file is read afresh next time
    }
    return obj;
}

GameObject* Resources::instantiate(World& world, const std::string& path, GameObject* parent) {
    auto obj = build(world, path);
    if (!obj) return nullptr;
    // The tree passes to the world, and the caller gets a plain pointer to its root.
    return world.adopt(std::move(obj), parent);
}

std::shared_ptr<const Sprite> Resources::sprite(const std::string& path) {
    Registry& reg = registry();
    if (auto it = reg.sprites.find(path); it != reg.sprites.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    // "art/hero" finds art/hero.png; a path that already has its extension is found by the second,
    // bare try.
    if (auto f = findFile(path, {".png", ""})) {
        s->file = f->string();
        s->placeholder = false;
    }
    // Placeholders are cached too, so a picture added to the folder later shows up only after
    // clearCaches.
    reg.sprites[path] = s;
    return s;
}

std::shared_ptr<const AudioClip> Resources::audioClip(const std::string& path) {
    Registry& reg = registry();
    if (auto it = reg.clips.find(path); it != reg.clips.end()) return it->second;
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    if (auto f = findFile(path, {".wav", ".ogg"})) {
        c->file = f->string();
        c->placeholder = false;
        // Length of a canonical PCM WAV file from its header; other formats leave it unknown.
        std::ifstream in(*f, std::ios::binary);
        char hdr[44];
        if (in.read(hdr, 44) && std::string(hdr, 4) == "RIFF" && std::string(hdr + 8, 4) == "WAVE") {
            // Reads four bytes with the lowest first: 44 AC 00 00 (hex) gives 44100. The cast to
            // unsigned char stops a byte of 80 hex or more from being sign-extended where char is
            // signed.
            auto u32 = [&](int o) {
                return static_cast<uint32_t>(static_cast<unsigned char>(hdr[o])) |
                       static_cast<uint32_t>(static_cast<unsigned char>(hdr[o + 1])) << 8 |
                       static_cast<uint32_t>(static_cast<unsigned char>(hdr[o + 2])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(hdr[o + 3])) << 24;
            };
            uint32_t byteRate = u32(28), dataSize = u32(40);
            // 88200 bytes of sound at 44100 bytes per second last 2 seconds. A zero rate leaves
            // the length at 0, meaning unknown.
            if (byteRate > 0) c->length = static_cast<float>(dataSize) / static_cast<float>(byteRate);
        }
    }
    reg.clips[path] = c;
    return c;
}

// Sprites and clips already handed out stay valid through their shared pointers, but a later
// request for the same path makes a new object.
void Resources::clearCaches() {
    registry().sprites.clear();
    registry().clips.clear();
    registry().jsonTemplates.clear();
}

}  // namespace engine
