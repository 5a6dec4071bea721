// Running the built programs from a test: output of a shell command, waiting for a condition,
// and a started program with its exit code and windows.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace nimbix::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The temporary folder as the test program found it (tests point TMPDIR at folders of their own).
inline const fs::path& TestTempBase() {
    static const fs::path base = fs::temp_directory_path();
    return base;
}

// Points this process (and the programs it starts) at a user of its own inside `folder`: home,
// config and temporary folders, the X display's platform, the engine's sandbox off as root.
inline void UseOwnUser(const fs::path& folder) {
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "tmp");
    ::setenv("HOME", (folder / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "home" / ".config").c_str(), 1);
    ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (::geteuid() == 0) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    }
}

inline std::string Output(const std::string& command) {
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

inline bool HasVisibleWindowOf(pid_t pid) {
    return !Output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null")
                .empty();
}

template <typename Condition>
inline bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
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
    bool HasVisibleWindow() const { return HasVisibleWindowOf(pid_); }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

}  // namespace nimbix::testing
