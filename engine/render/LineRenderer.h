#pragma once
// A line through world-space points (the turret's beam), with one width and one colour.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;

    size_t positionCount() const { return points_.size(); }
    // New points start at the origin.
    void setPositionCount(size_t n) { points_.resize(n); }
    // An index past the end is refused with a warning; the line keeps its points.
    void setPosition(size_t index, Vector3 p);
    Vector3 position(size_t index) const { return index < points_.size() ? points_[index] : Vector3{}; }
    void setPositions(std::vector<Vector3> points) { points_ = std::move(points); }
    const std::vector<Vector3>& positions() const { return points_; }

    float width() const { return width_; }
    void setWidth(float w) { width_ = w; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    // Adds "linePoints" [[x,y,z],...], "lineWidth" and "lineColor".
    void describe(nlohmann::json& out) const override;

private:
    std::vector<Vector3> points_ = {Vector3{}, Vector3{0, 0, 1}};
    float width_ = 0.1f;
    Color color_ = Color::white();
};

}  // namespace engine
