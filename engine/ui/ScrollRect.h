#pragma once
// A scroll view: a viewport (its own object unless set) showing a content object that can be
// longer. The vertical normalized position reads 1 when the content's top is at the viewport's
// top and 0 when its bottom is at the viewport's bottom; content no taller than the viewport sits
// at the top. Setting the position or swapping the content places the content at once; a change
// of the content's or viewport's height is followed at the end of the frame. Switching vertical
// scrolling off stops dragging, not code, from moving the content. While no bar is set, a child
// named "Scrollbar Vertical" with a Scrollbar is linked (on awake, at the end of each frame, and
// when that bar's value is set).

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class GameObject;
class Scrollbar;

class ScrollRect : public WidgetBehaviour {
public:
    bool vertical = true;
    UiEvent<float> onValueChanged;
    // For templates: the content as a path below the scroll view, looked up on awake when no
    // content was set (the children are built after the scroll view's components).
    std::string contentPath;

    GameObject* content() const;
    void setContent(GameObject* content);
    GameObject* viewport() const;
    void setViewport(GameObject* viewport) { viewport_ = viewport; }
    Scrollbar* verticalScrollbar() const;
    void setVerticalScrollbar(Scrollbar* bar);

    float verticalNormalizedPosition() const { return position_; }
    void setVerticalNormalizedPosition(float v);

    bool handlesPointer(PointerKind k) const override { return k == PointerKind::Drag || k == PointerKind::EndDrag; }
    void awake() override;
    void lateUpdate() override;
    void onDrag(const PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

private:
    void place();
    void linkByName();
    void setPosition(float v);
    Weak<GameObject> content_;
    Weak<GameObject> viewport_;
    Weak<Scrollbar> scrollbar_;
    float position_ = 1;
    float placedContentHeight_ = -1, placedViewHeight_ = -1;
    ObjectId placedContent_{};
};

}  // namespace engine
