/*
 * Runs a full shell instance with one account against the sandbox mail feed. It checks that the
 * feed is requested for that account and that the tray animates while mail is unread and stops
 * once the count drops to zero. Last, it checks that no file in the test folder holds the plain
 * password.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "shell_environment.h"

namespace nimbix::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "reader@sandbox.localhost";
constexpr const char* kPassword = "feed-test-secret-7";

TEST(MailCheck, TheFeedIsReadWithTheCurrentAccountAndTheTrayFollowsTheCount) {
    const fs::path folder = TestFolder();
    // The sandbox is set up before the start, so the first check already sees three unread
    // messages.
    Sandbox().SetFeedAccount(kUser, kPassword);
    Sandbox().SetUnreadCount(3);
    {
        ShellInstance nimbix(folder, {"/user", kUser, kPassword});
        NimbixCore& core = nimbix.core();
        ASSERT_TRUE(core.accounts.IsAccountValid());
        // The first request follows about 5 s after the start.
        EXPECT_TRUE(WaitFor([&] { return nimbix.form().TrayAnimated(); }, 15000));
        // The feed records the users that asked, and the last one must be the current account.
        const std::vector<std::string> users = Sandbox().FeedUsers();
        ASSERT_FALSE(users.empty());
        EXPECT_EQ(users.back(), kUser);

        Sandbox().SetUnreadCount(0);
        core.state.MailCheckMark = std::chrono::system_clock::now() + std::chrono::seconds(100);
        EXPECT_TRUE(WaitFor([&] { return !nimbix.form().TrayAnimated(); }, 10000));
        EXPECT_EQ(nimbix.form().ServiceBrowser(0) != nullptr, true);
        // Exits inside the block so the instance is gone before the folder is scanned.
        nimbix.form().TrayAction(QStringLiteral("Exit"))->trigger();
    }
    // No file the program wrote holds the plain password.
    EXPECT_FALSE(AnyFileContains(folder, kPassword));
}

}  // namespace
}  // namespace nimbix::testing
