#pragma once
// The world's 32 physics layers: a name for each (layer 0 is "Default", the game names the rest,
// e.g. "Ground", "Player", "Enemy") and the switches that say which two layers produce
// trigger events with each other. Every pair of layers collides until switched off.
//
// An object's layer is a plain number on the object; numbers outside 0..31 are in no mask and
// collide with nothing.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class LayerTable {
public:
    LayerTable();

    // Names a layer; an index outside 0..31 is refused with an error in the log.
    void setName(int layer, std::string name);
    // The layer's name, "" when unnamed or out of range.
    const std::string& name(int layer) const;
    // The lowest layer with that name, -1 when none has it.
    int layerOf(std::string_view name) const;
    // 1 << layer for each named layer; unknown names add nothing (with a warning in the log).
    uint32_t mask(std::initializer_list<std::string_view> names) const;
    static uint32_t maskOf(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

    // The layer-collision switch between two layers (symmetric; a layer may be switched off
    // against itself).
    void setCollision(int a, int b, bool collide);
    bool collide(int a, int b) const;
    // The layers that collide with `layer`, as a mask (0 for a layer out of range).
    uint32_t collisionMask(int layer) const { return layer >= 0 && layer < kLayerCount ? collides_[layer] : 0u; }
    // Every layer collides with every layer again.
    void resetCollisions();

private:
    std::array<std::string, kLayerCount> names_;
    std::array<uint32_t, kLayerCount> collides_;
};

}  // namespace engine
