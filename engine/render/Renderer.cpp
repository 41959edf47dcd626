/*
 * Writes renderer state into a JSON object for inspection; a mesh renderer adds nothing to what
 * the base class writes.
 */
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
nlohmann::json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void Renderer::describe(nlohmann::json& out) const {
    out["rendererEnabled"] = enabled_;
    // Without per-object values both material keys are left out, not written as empty objects.
    if (block_.empty()) return;
    nlohmann::json colors = nlohmann::json::object(), floats = nlohmann::json::object();
    for (auto& [name, c] : block_.colors) colors[name] = colorJson(c);
    for (auto& [name, v] : block_.floats) floats[name] = v;
    out["materialColors"] = colors;
    out["materialFloats"] = floats;
}

void MeshRenderer::describe(nlohmann::json& out) const { Renderer::describe(out); }

}  // namespace engine
