// What an operator posts with game-admin reaches the player's mailbox; a post the game would not
// pay is refused by the tool before it is stored.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lobby/economy/EconomyFixture.h"

namespace {

namespace fs = std::filesystem;
using economy_test::EconomyFixture;

// Runs the operator's command-line tool as a separate process against the same user folder the
// test lobby uses, then checks the outcome through the mail window. A gift has to be posted before
// the lobby starts for the start to show its dot, and a refused post must leave the list empty.
// The helper hands back the exit status and keeps the tool's error text in a field for the
// assertions.
struct MailAdminToolTest : EconomyFixture {
    std::string err;
    // Runs game-admin on this world's user folder; its exit status.
    int admin(const std::string& args) {
        const fs::path tool = fs::path(GAME_APP_BIN).parent_path() / "admin" / "game-admin";
        const std::string errFile = w.dir + "/admin-err.txt";
        const std::string cmd = "env -u GAME_SERVER_DB '" + tool.string() + "' --user-dir '" + w.dir + "' " + args +
                                " > /dev/null 2> '" + errFile + "'";
        const int raw = std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(errFile).rdbuf();
        err = text.str();
        // A raw wait status is not an exit code; a tool killed by a signal, or a shell that could
        // not be started, gives -1, which matches neither expected status.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_F(MailAdminToolTest, APostedGiftIsListedAndReceivedInTheLobby) {
    ASSERT_EQ(admin("post-mail 0 'Welcome back' 'A small gift' Gem 300 3"), 0) << err;
    lobby();
    frames(2);
    EXPECT_TRUE(shown("ETCGrid/#1/NoticeDot"));
    tap("ETCGrid/#1");
    frames(3);
    engine::GameObject* cell = w->findPath("MailRoot/#0/Scroll View/Viewport/MailContent/#0");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->findChild("TitleText")->getComponent<engine::Text>()->text(), "Welcome back");
    EXPECT_EQ(icon(cell->find("ItemBack/ItemIcon")), "Gem");
    // Posted for 3 days, but some time has passed by the listing, so only 2 whole days remain.
    EXPECT_EQ(cell->findChild("TimeText")->getComponent<engine::LocalizedText>()->parameters().at("TAG"), "2");
    const int gems = S().GemNumber;
    tap("MailRoot/#0/Scroll View/Viewport/MailContent/#0/GetButton");
    frames(3);
    EXPECT_EQ(S().GemNumber, gems + 300);
}

TEST_F(MailAdminToolTest, PostsTheGameWouldNotPayAreRefused) {
    // The large values aim at overflow: 3000000000 is above the int maximum of 2147483647,
    // 4294967296 is 2^32 and would become kind 0 if cut to 32 bits, and 100000000000000 days in
    // milliseconds exceeds 64 bits.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"post-mail 0 Oops '' Gold -500", "COUNT"},
        {"post-mail 0 Oops '' Gold 0", "COUNT"},
        {"post-mail 0 Oops '' Gold 3000000000", "COUNT"},
        {"post-mail 0 Oops '' Diamond 5", "ITEM"},
        {"post-mail 4294967296 Oops '' Gold 5", "KIND"},
        {"post-mail 0 Oops '' Gold 5 100000000000000", "DAYS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(admin(c.args), 2) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
    }
    lobby();
    tap("ETCGrid/#1");
    frames(3);
    EXPECT_EQ(w->findPath("MailRoot/#0/Scroll View/Viewport/MailContent")->childCount(), 0u);
}

}  // namespace
