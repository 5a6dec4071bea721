// Self-update as a user sees it, under Xvfb, with the built programs: nimbix-server over TLS
// announces a signed release, a click on the version panel downloads it, a second click installs
// it through the three processes, and the new program runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "process_support.h"
#include "sandbox_provider.h"
#include "test_authority.h"

namespace nimbix::testing {
namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Processes whose executable is `program`, with their command lines.
std::vector<std::pair<pid_t, std::string>> ProcessesOf(const fs::path& program) {
    std::vector<std::pair<pid_t, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && exe == program) {
            std::string commandLine = ReadFile(entry.path() / "cmdline");
            for (char& c : commandLine) {
                c = c == '\0' ? ' ' : c;
            }
            found.emplace_back(std::stoi(name), commandLine);
        }
    }
    return found;
}

// Clicks at (x from the right edge, y from the bottom edge) of the largest visible window of the
// process.
bool ClickNearBottomRight(pid_t pid, int fromRight, int fromBottom) {
    std::istringstream windows(
        Output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    std::string id;
    std::string best;
    long bestArea = 0;
    int bestWidth = 0;
    int bestHeight = 0;
    while (windows >> id) {
        std::istringstream geometry(Output("xdotool getwindowgeometry --shell " + id));
        std::string line;
        int width = 0;
        int height = 0;
        while (std::getline(geometry, line)) {
            if (line.rfind("WIDTH=", 0) == 0) {
                width = std::stoi(line.substr(6));
            } else if (line.rfind("HEIGHT=", 0) == 0) {
                height = std::stoi(line.substr(7));
            }
        }
        if (static_cast<long>(width) * height > bestArea) {
            bestArea = static_cast<long>(width) * height;
            best = id;
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (best.empty()) {
        return false;
    }
    return std::system(("xdotool mousemove --window " + best + " " +
                        std::to_string(bestWidth - fromRight) + " " +
                        std::to_string(bestHeight - fromBottom) + " click 1")
                           .c_str()) == 0;
}

class UpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        folder_ = TestTempBase() / ("nimbix-update-e2e-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        UseOwnUser(folder_);
        fs::create_directories(folder_ / "app");
        fs::create_directories(folder_ / "release");
        fs::copy_file(NIMBIX_TEST_PROGRAM, Program());
        ASSERT_TRUE(TrustTestAuthority(folder_ / "home", NIMBIX_TEST_CERTS_DIR "/ca.pem"));
        ASSERT_TRUE(sandbox_.Start());

        // The release: the same program with a few more bytes, so it is another file; its
        // version text is the built-in one, so once installed it does not announce itself again.
        release_ = ReadFile(NIMBIX_TEST_PROGRAM) + "\nnimbix e2e release\n";
        std::ofstream(folder_ / "release" / "Nimbix", std::ios::binary) << release_;
        std::ofstream(folder_ / "release" / "version.txt") << "ver. 4.1.19\n";

        const int port = SandboxProvider::FreePort();
        const std::string root = "https://127.0.0.1:" + std::to_string(port) + "/";
        server_ = std::make_unique<Instance>(
            NIMBIX_SERVER,
            std::vector<std::string>{"--address", "127.0.0.1", "--port", std::to_string(port),
                                     "--root", root, "--release", (folder_ / "release").string(),
                                     "--cert", NIMBIX_TEST_CERTS_DIR "/server.pem", "--key",
                                     NIMBIX_TEST_CERTS_DIR "/server.key", "--signing-key",
                                     NIMBIX_TEST_RELEASE_KEY},
            folder_ / "server.log");

        std::string hosts = sandbox_.HostsIni(SandboxProvider::FreePort());
        const std::size_t at = hosts.find("ProductRootAddress=");
        ASSERT_NE(at, std::string::npos);
        hosts.replace(at, hosts.find('\n', at) - at, "ProductRootAddress=" + root);
        hosts += "UpdateCertificateAuthorities=" NIMBIX_TEST_CERTS_DIR "/ca.pem\n";
        std::ofstream(folder_ / "app" / "hosts.ini") << hosts;
    }
    void TearDown() override {
        for (const auto& [pid, commandLine] : ProcessesOf(Program())) {
            ::kill(pid, SIGKILL);
        }
        server_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path Program() const { return folder_ / "app" / "Nimbix"; }
    fs::path Log() const { return folder_ / "nimbix.log"; }
    std::string Settings() const { return ReadFile(folder_ / "app" / "setting.ini"); }

    fs::path folder_;
    std::string release_;
    std::unique_ptr<Instance> server_;
    SandboxProvider sandbox_{
        SandboxOptions{NIMBIX_TEST_CERTS_DIR "/server.pem", NIMBIX_TEST_CERTS_DIR "/server.key"}};
};

TEST_F(UpdateTest, AnnouncedVersionIsDownloadedVerifiedAndInstalledThroughThreeProcesses) {
    Instance running(Program(), {}, Log());
    const std::string stored = "Size=" + std::to_string(release_.size());
    ASSERT_TRUE(WaitUntil([&] { return Settings().find(stored) != std::string::npos; }, 40s))
        << "the update page's announcement is stored\n"
        << Settings() << ReadFile(Log());

    // A click on the version panel starts the download.
    ASSERT_TRUE(WaitUntil([&] { return running.HasVisibleWindow(); }, 20s));
    ASSERT_TRUE(ClickNearBottomRight(running.pid(), 45, 8));
    const fs::path newVersion = folder_ / "app" / "NewVersion";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(newVersion); }, 60s))
        << Settings() << ReadFile(Log());
    EXPECT_EQ(ReadFile(newVersion), release_);
    EXPECT_FALSE(fs::exists(folder_ / "app" / "NewVersion.tmp"));
    EXPECT_EQ(Settings().find(stored), std::string::npos) << "a verified file forgets Size";

    // A second click installs: the program ends, "NewVersion" copies itself over "Nimbix" and
    // starts it with /UpdateComplete, which deletes "NewVersion".
    ASSERT_TRUE(ClickNearBottomRight(running.pid(), 45, 8));
    ASSERT_TRUE(WaitUntil([&] { return !running.running(); }, 30s)) << ReadFile(Log());
    EXPECT_EQ(running.code(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(newVersion); }, 30s)) << ReadFile(Log());
    EXPECT_EQ(ReadFile(Program()), release_);
    EXPECT_NE(fs::status(Program()).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::vector<std::pair<pid_t, std::string>> processes;
    ASSERT_TRUE(WaitUntil(
        [&] {
            processes = ProcessesOf(Program());
            return !processes.empty();
        },
        20s));
    EXPECT_NE(processes.front().second.find("/UpdateComplete"), std::string::npos)
        << processes.front().second;
    // The new program runs: it shows its window, holds the instance socket, and ends cleanly
    // when the session ends.
    const pid_t installed = processes.front().first;
    EXPECT_TRUE(WaitUntil([&] { return HasVisibleWindowOf(installed); }, 30s)) << ReadFile(Log());
    EXPECT_TRUE(fs::exists(folder_ / "tmp" / ("nimbix-" + std::to_string(::getuid()))));
    ::kill(installed, SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return ProcessesOf(Program()).empty(); }, 20s)) << ReadFile(Log());
}

}  // namespace
}  // namespace nimbix::testing
