#pragma once
// The device's on-screen keyboard. `open` shows one with a starting text; while it is visible it
// takes each frame's typed text (Input::inputString: the window's keys, the driver's `type`) the
// way an input field does: characters are appended, '\b' deletes the last one, Enter confirms
// (status Done). `cancel` closes it without confirming (status Canceled). Opening another one
// cancels the one still visible. Callers poll `status()` once a frame and read `text()` when it is
// Done; the text of a cancelled keyboard is not meant to be used.

#include <memory>
#include <string>

namespace engine {

class World;

class ScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled };

    static std::shared_ptr<ScreenKeyboard> open(World& world, const std::string& text);

    Status status() const { return status_; }
    const std::string& text() const { return text_; }
    void cancel() {
        if (status_ == Status::Visible) status_ = Status::Canceled;
    }
    void type(const std::string& typed);

    explicit ScreenKeyboard(std::string text) : text_(std::move(text)) {}

private:
    std::string text_;
    Status status_ = Status::Visible;
};

// The world's keyboard slot: feeds the visible keyboard after each frame's updates.
class ScreenKeyboards {
public:
    explicit ScreenKeyboards(World& world);
    std::shared_ptr<ScreenKeyboard> open(const std::string& text);
    ScreenKeyboard* visible() const;

private:
    World& world_;
    std::weak_ptr<ScreenKeyboard> current_;
};

}  // namespace engine
