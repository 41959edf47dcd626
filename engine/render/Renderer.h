#pragma once
// What every renderer keeps for the front end: an enabled flag and the per-object material
// values. Headless, renderers only hold their state; the window draws from it.

#include <string>
#include <utility>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    // Replaces the per-object values with a copy of `block`; an empty block clears them.
    void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    bool hasPropertyBlock() const { return !block_.empty(); }
    // Back to the shared material's own values.
    void clearPropertyBlock() { block_.clear(); }

    // A short text the front end writes on the object while its art is a placeholder (an
    // actor's name or kind, in the current language). Art without one is drawn bare.
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    // "rendererEnabled", and "materialColors" / "materialFloats" while per-object values are set.
    void describe(nlohmann::json& out) const override;

protected:
    Renderer() = default;

private:
    bool enabled_ = true;
    MaterialPropertyBlock block_;
    std::string label_;
};

}  // namespace engine
