/*
 * Types into on-screen keyboards through the world's input and checks their text and status.
 * typeFrame hands over a batch of characters and runs one frame, after which the keyboard has
 * taken them.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/ScreenKeyboard.h"
#include "engine/ui/UiFixture.h"

using engine::ScreenKeyboard;
using Status = engine::ScreenKeyboard::Status;

namespace {

void typeFrame(ui_test::UiFixture& f, const std::string& text) {
    f.w->input().text(text);
    f.w.frames(1);
}

}  // namespace

TEST(ScreenKeyboard, EditsItsTextUntilEnterAndIgnoresTypingAfterwards) {
    ui_test::UiFixture f;
    auto k = ScreenKeyboard::open(*f.w, "ab");
    // "ab" grows to "abc", shrinks to "a", then ends as "ax" and the emoji.
    typeFrame(f, "c\b\bx\xF0\x9F\x98\x80");  // two deletions, then a letter and an emoji
    EXPECT_EQ(k->status(), Status::Visible);
    EXPECT_EQ(k->text(), "ax\xF0\x9F\x98\x80");
    // One backspace removes the whole four-byte emoji; Enter then confirms "ax".
    typeFrame(f, "\b\ny");
    EXPECT_EQ(k->status(), Status::Done);
    EXPECT_EQ(k->text(), "ax") << "what follows the Enter is dropped";
    typeFrame(f, "zz");
    EXPECT_EQ(k->text(), "ax");
}

TEST(ScreenKeyboard, ANewKeyboardOrACancelClosesTheVisibleOne) {
    ui_test::UiFixture f;
    auto first = ScreenKeyboard::open(*f.w, "one");
    auto second = ScreenKeyboard::open(*f.w, "two");
    EXPECT_EQ(first->status(), Status::Canceled);
    // Only the second keyboard is still visible, so the first keeps "one".
    typeFrame(f, "!");
    EXPECT_EQ(first->text(), "one");
    EXPECT_EQ(second->text(), "two!");
    second->cancel();
    typeFrame(f, "\n");
    EXPECT_EQ(second->status(), Status::Canceled) << "a cancelled keyboard is not confirmed later";
}
