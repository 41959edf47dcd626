/*
 * Checked writes to a line's points, and its JSON description, which adds the line's values after
 * the base renderer's.
 */
#include "engine/render/LineRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

void LineRenderer::setPosition(size_t index, Vector3 p) {
    if (index >= points_.size()) {
        logWarning("render", "line '", name(), "' has ", points_.size(), " points; point ", index, " was not set");
        return;
    }
    points_[index] = p;
}

void LineRenderer::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    // Starting from an explicit array makes a line without points write [] instead of null.
    nlohmann::json pts = nlohmann::json::array();
    for (Vector3 p : points_) pts.push_back({p.x, p.y, p.z});
    out["linePoints"] = pts;
    out["lineWidth"] = width_;
    out["lineColor"] = {color_.r, color_.g, color_.b, color_.a};
}

}  // namespace engine
