/*
 * Holds the layer names and a symmetric collision matrix stored as one 32-bit row per layer, where
 * bit b of row a says whether the two collide. Layer numbers are range-checked before they reach
 * an array or a shift.
 */
#include "engine/physics/LayerTable.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
bool inRange(int layer) { return layer >= 0 && layer < kLayerCount; }
}  // namespace

LayerTable::LayerTable() {
    names_[0] = "Default";
    resetCollisions();
}

void LayerTable::setName(int layer, std::string name) {
    if (!inRange(layer)) {
        logError("physics", "there is no layer ", layer, " to name '", name, "' (layers are 0..31)");
        return;
    }
    names_[layer] = std::move(name);
}

const std::string& LayerTable::name(int layer) const {
    // Gives the returned reference something to refer to when the layer is out of range.
    static const std::string none;
    return inRange(layer) ? names_[layer] : none;
}

int LayerTable::layerOf(std::string_view name) const {
    // Unnamed layers hold an empty name, so without this an empty query would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    for (std::string_view n : names) {
        int layer = layerOf(n);
        if (layer < 0) logWarning("physics", "no layer is named '", n, "'");
        else m |= 1u << layer;
    }
    return m;
}

void LayerTable::setCollision(int a, int b, bool collide) {
    if (!inRange(a) || !inRange(b)) {
        logError("physics", "layer collision between ", a, " and ", b, ": layers are 0..31");
        return;
    }
    // Both rows are changed to keep the matrix symmetric: switching 2 and 5 off clears bit 5 of
    // row 2 and bit 2 of row 5.
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

bool LayerTable::collide(int a, int b) const {
    return inRange(a) && inRange(b) && (collides_[a] >> b & 1u) != 0;
}

void LayerTable::resetCollisions() { collides_.fill(kAllLayers); }

}  // namespace engine
