#pragma once
// Per-object material values drawn over a renderer's shared material: named colours and floats
// such as "_RimColor", "_RimMin", "_Color". A record; renderers keep a copy.

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct MaterialPropertyBlock {
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;

    void setColor(const std::string& name, Color c) { colors[name] = c; }
    void setFloat(const std::string& name, float v) { floats[name] = v; }
    bool hasColor(const std::string& name) const { return colors.count(name) != 0; }
    bool hasFloat(const std::string& name) const { return floats.count(name) != 0; }
    // A value that was never set reads as clear / 0.
    Color getColor(const std::string& name) const {
        auto it = colors.find(name);
        return it == colors.end() ? Color::clear() : it->second;
    }
    float getFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    bool empty() const { return colors.empty() && floats.empty(); }
    void clear() {
        colors.clear();
        floats.clear();
    }
    bool operator==(const MaterialPropertyBlock&) const = default;
};

}  // namespace engine
