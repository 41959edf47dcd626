#pragma once
// A model's renderer. The mesh and the shared material come with the model's art; the game only
// sets per-object material values on it (the hit flash's rim colour, the slow tint).

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    void describe(nlohmann::json& out) const override;
};

}  // namespace engine
