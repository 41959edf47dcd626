/*
 * Passes each frame's typed text to the keyboard opened last, which the slot holds only weakly, so
 * it lives as long as its caller keeps the pointer.
 */
#include "engine/ui/ScreenKeyboard.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"

namespace engine {

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::open(World& world, const std::string& text) {
    return world.service<ScreenKeyboards>().open(text);
}

void ScreenKeyboard::type(const std::string& typed) {
    // Once done or cancelled, the text and status stay as they are.
    if (status_ != Status::Visible || typed.empty()) return;
    if (applyTyping(text_, typed)) status_ = Status::Done;
}

ScreenKeyboards::ScreenKeyboards(World& world) : world_(world) {
    // After the updates, so a caller polling in its update sees the result the frame after the Enter.
    world_.addHook(World::Phase::AfterUpdate, [this] {
        if (auto k = current_.lock()) k->type(world_.input().inputString());
    });
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboards::open(const std::string& text) {
    // A keyboard already done stays done, as cancelling acts only on a visible one.
    if (auto previous = current_.lock()) previous->cancel();
    auto k = std::make_shared<ScreenKeyboard>(text);
    current_ = k;
    return k;
}

ScreenKeyboard* ScreenKeyboards::visible() const {
    auto k = current_.lock();
    // The raw pointer does not keep the keyboard alive.
    return k && k->status() == ScreenKeyboard::Status::Visible ? k.get() : nullptr;
}

}  // namespace engine
