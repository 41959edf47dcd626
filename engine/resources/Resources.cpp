#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#ifndef ENGINE_DEFAULT_DATA_DIR
#define ENGINE_DEFAULT_DATA_DIR "data"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
struct Registry {
    std::string root;
    std::map<std::string, Resources::TemplateBuilder> templates;
    std::map<std::string, Resources::ComponentFactory> factories;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::map<std::string, nlohmann::json> jsonTemplates;
};

Registry& registry() {
    static Registry r = [] {
        Registry reg;
        const char* env = std::getenv("GAME_DATA_DIR");
        reg.root = env && *env ? env : ENGINE_DEFAULT_DATA_DIR;
        return reg;
    }();
    return r;
}

// Resource paths come from game code and data; keep them inside the data folder.
bool safeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    fs::path p(path);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<fs::path> findFile(const std::string& path, std::initializer_list<const char*> extensions) {
    if (!safeRelative(path)) return std::nullopt;
    for (const char* ext : extensions) {
        fs::path f = fs::path(registry().root) / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return std::nullopt;
}

Vector3 vec3(const nlohmann::json& j, Vector3 fallback) {
    if (!j.is_array() || j.size() < 2) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}
}  // namespace

const std::string& Resources::dataRoot() { return registry().root; }
void Resources::setDataRoot(std::string dir) {
    registry().root = std::move(dir);
    clearCaches();
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    auto f = findFile(path, {"", ".csv", ".txt", ".json"});
    if (!f) return std::nullopt;
    return readFile(*f);
}

void Resources::registerTemplate(const std::string& path, TemplateBuilder builder) {
    registry().templates[path] = std::move(builder);
}

void Resources::registerComponent(const std::string& type, ComponentFactory factory) {
    registry().factories[type] = std::move(factory);
}

bool Resources::hasTemplate(const std::string& path) {
    return registry().templates.count(path) || findFile(path, {".json"}).has_value();
}

std::string Resources::leafName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<GameObject> Resources::buildFromJson(World& world, const nlohmann::json& node,
                                                     const std::string& defaultName) {
    auto obj = GameObject::createDetached(world, node.value("name", defaultName));
    obj->setTag(node.value("tag", std::string("Untagged")));
    obj->setLayer(node.value("layer", 0));
    if (node.contains("position")) obj->setLocalPosition(vec3(node["position"], {}));
    if (node.contains("rotation")) obj->setLocalEulerAngles(vec3(node["rotation"], {}));
    if (node.contains("scale")) obj->setLocalScale(vec3(node["scale"], Vector3::one()));
    obj->setActive(node.value("active", true));
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (auto& c : *it) {
            std::string type = c.value("type", std::string());
            auto f = registry().factories.find(type);
            if (f == registry().factories.end()) {
                logError("resources", "template '", defaultName, "' names the unknown component type '", type, "'");
                continue;
            }
            f->second(*obj, c);
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (auto& ch : *it) obj->addChild(buildFromJson(world, ch, "GameObject"));
    }
    return obj;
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
        nlohmann::json j = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            logError("resources", "the template file ", file->string(), " is not a JSON object");
            return nullptr;
        }
        cached = reg.jsonTemplates.emplace(path, std::move(j)).first;
    }
    return buildFromJson(world, cached->second, leafName(path));
}

GameObject* Resources::instantiate(World& world, const std::string& path, GameObject* parent) {
    auto obj = build(world, path);
    if (!obj) return nullptr;
    return world.adopt(std::move(obj), parent);
}

std::shared_ptr<const Sprite> Resources::sprite(const std::string& path) {
    Registry& reg = registry();
    if (auto it = reg.sprites.find(path); it != reg.sprites.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    if (auto f = findFile(path, {".png", ""})) {
        s->file = f->string();
        s->placeholder = false;
    }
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
            auto u32 = [&](int o) {
                return static_cast<uint32_t>(static_cast<unsigned char>(hdr[o])) |
                       static_cast<uint32_t>(static_cast<unsigned char>(hdr[o + 1])) << 8 |
                       static_cast<uint32_t>(static_cast<unsigned char>(hdr[o + 2])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(hdr[o + 3])) << 24;
            };
            uint32_t byteRate = u32(28), dataSize = u32(40);
            if (byteRate > 0) c->length = static_cast<float>(dataSize) / static_cast<float>(byteRate);
        }
    }
    reg.clips[path] = c;
    return c;
}

void Resources::clearCaches() {
    registry().sprites.clear();
    registry().clips.clear();
    registry().jsonTemplates.clear();
}

}  // namespace engine
