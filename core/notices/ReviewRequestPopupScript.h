#pragma once
// The one-time review request ("4UI/ReviewRequestPopup"): a first page asks, the answer turns it
// to a second page, and a press there closes it; the second page's OK opens the app's store page
// for the build's store channel.

#include "engine/scene/Behaviour.h"

inline constexpr const char* kReviewRequestPopupPath = "4UI/ReviewRequestPopup";

class ReviewRequestPopupScript : public engine::Behaviour {
public:
    // 0 first page, 1 second page, 2 finished.
    int ReviewCount = 0;

    void awake() override;

    void OKButtonTouch() { ButtonTouch(true); }
    void NOButtonTouch() { ButtonTouch(false); }

private:
    void ButtonTouch(bool ok);
};

// The template: "SubText", and "ButtonGrid" with the OK (child 0) and NO (child 1) buttons, each
// with a "Text".
void RegisterReviewRequestPopup();
