// The built program as a user runs it, under Xvfb: a second start brings the first window
// forward and ends, a socket left by a crash does not block the next start, and the end of the
// session saves the settings.
#include <gtest/gtest.h>

#include <fstream>

#include "process_support.h"
#include "sandbox_provider.h"
#include "test_authority.h"

namespace nimbix::testing {
namespace {

class InstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        folder_ =
            TestTempBase() / ("nimbix-e2e-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        UseOwnUser(folder_);
        fs::copy_file(NIMBIX_EXECUTABLE, folder_ / "Nimbix");
        ASSERT_TRUE(TrustTestAuthority(folder_ / "home", NIMBIX_TEST_CERTS_DIR "/ca.pem"));
        ASSERT_TRUE(sandbox_.Start());
        std::ofstream(folder_ / "hosts.ini") << sandbox_.HostsIni(SandboxProvider::FreePort());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path Socket() const { return folder_ / "tmp" / ("nimbix-" + std::to_string(::getuid())); }
    fs::path Log() const { return folder_ / "nimbix.log"; }
    std::string ReadLog() const {
        std::ifstream in(Log());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    SandboxProvider sandbox_{
        SandboxOptions{NIMBIX_TEST_CERTS_DIR "/server.pem", NIMBIX_TEST_CERTS_DIR "/server.key"}};
};

TEST_F(InstanceTest, SecondStartBringsTheFirstWindowForwardAndEnds) {
    Instance first(folder_ / "Nimbix", {"/HideToTray"}, Log());
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()) || !first.running(); }, 20s))
        << ReadLog();
    ASSERT_TRUE(first.running()) << ReadLog();
    ASSERT_TRUE(WaitUntil([&] { return sandbox_.Hits("/mail/") > 0; }, 20s))
        << "the start services load";
    EXPECT_FALSE(first.HasVisibleWindow()) << "started into the tray";

    Instance second(folder_ / "Nimbix", {}, Log());
    ASSERT_TRUE(WaitUntil([&] { return !second.running(); }, 15s));
    EXPECT_EQ(second.code(), 0);
    EXPECT_TRUE(WaitUntil([&] { return first.HasVisibleWindow(); }, 10s)) << ReadLog();
    EXPECT_EQ(sandbox_.Hits("/mail/"), 1) << "the second start loaded nothing";

    // The end of the session saves the per-service settings, then the program ends.
    ::kill(first.pid(), SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return !first.running(); }, 15s));
    EXPECT_EQ(first.code(), 0);
    std::ifstream in(folder_ / "setting.ini");
    const std::string settings((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("[~Gmail]\nPosNum=1\nEnable=1\nStart=1"), std::string::npos)
        << settings;
}

TEST_F(InstanceTest, ASocketLeftByACrashDoesNotBlockTheNextStart) {
    {
        Instance crashed(folder_ / "Nimbix", {"/HideToTray"}, Log());
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()); }, 20s)) << ReadLog();
        ::kill(crashed.pid(), SIGKILL);
        ASSERT_TRUE(WaitUntil([&] { return !crashed.running(); }, 10s));
    }
    ASSERT_TRUE(fs::exists(Socket())) << "the crash left its socket behind";
    Instance next(folder_ / "Nimbix", {}, Log());
    EXPECT_TRUE(WaitUntil([&] { return next.HasVisibleWindow(); }, 20s)) << ReadLog();
    EXPECT_TRUE(next.running());
}

TEST_F(InstanceTest, SessionEndDuringTheStartEndsTheProgram) {
    // Moments of the start 50 ms apart around the window's creation (here about half a second
    // after the instance socket is taken), when the window lets queued events run before the
    // event loop has started.
    for (auto delay = 300ms; delay <= 700ms; delay += 50ms) {
        Instance starting(folder_ / "Nimbix", {"/HideToTray"}, Log());
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()) || !starting.running(); }, 20s))
            << ReadLog();
        std::this_thread::sleep_for(delay);
        ::kill(starting.pid(), SIGTERM);
        EXPECT_TRUE(WaitUntil([&] { return !starting.running(); }, 20s))
            << "SIGTERM " << delay.count() << " ms after the socket was taken\n"
            << ReadLog();
        // Before its handler is in place the signal ends the program at once (nothing is
        // loaded yet); after that the program saves and ends with 0.
        EXPECT_TRUE(starting.code() == 0 || starting.code() == 128 + SIGTERM) << starting.code();
    }
}

}  // namespace
}  // namespace nimbix::testing
