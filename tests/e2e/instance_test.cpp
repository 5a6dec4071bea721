// The built program as a user runs it, under Xvfb: a second start brings the first window
// forward and ends, a socket left by a crash does not block the next start, and the end of the
// session saves the settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sandbox_provider.h"
#include "test_authority.h"

extern char** environ;

namespace nimbix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        ::pclose(pipe);
    }
    return out;
}

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

class Instance {
  public:
    Instance(const fs::path& program, std::vector<std::string> args, const fs::path& log) {
        std::vector<std::string> all{program.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Instance() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    bool running() {
        if (exited_) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !exited_;
    }
    // Exit code once ended, -1 while running.
    int code() {
        running();
        return exited_ ? code_ : -1;
    }
    bool HasVisibleWindow() const {
        return !Output("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                       " 2>/dev/null")
                    .empty();
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

class InstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        static const fs::path base = fs::temp_directory_path();
        folder_ = base / ("nimbix-e2e-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::create_directories(folder_ / "home");
        fs::create_directories(folder_ / "tmp");
        fs::copy_file(NIMBIX_EXECUTABLE, folder_ / "Nimbix");
        ::setenv("HOME", (folder_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "home" / ".config").c_str(), 1);
        ::setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (::geteuid() == 0) {
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        }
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

}  // namespace
}  // namespace nimbix::testing
