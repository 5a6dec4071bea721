// Whole-program start-up against the sandbox provider, headless: the time from creating the main
// window (the creation sequence included) to the first start service's page being loaded, and
// the memory of the program with all its engine processes once the three start services have
// loaded (proportional set size, so shared pages are counted once).
//   startup_bench [RUNS]
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "gui/app/nimbix_application.h"
#include "gui/app/resources.h"
#include "shell_environment.h"
#include "test_authority.h"

namespace {

namespace fs = std::filesystem;

// Lists the direct children of the process's main thread from the Linux /proc file. A missing or
// unreadable file gives an empty list.
std::vector<int> Children(int pid) {
    std::vector<int> children;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child;
    while (in >> child) {
        children.push_back(child);
    }
    return children;
}

// Reads the value of the first "Pss:" line, in kB. A process that has already exited, or a file
// without that line, counts as 0.
long PssKiB(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Pss:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            long kib = 0;
            fields >> kib;
            return kib;
        }
    }
    return 0;
}

// Sums PSS over the whole process tree, depth first. Each visited process, the root included, adds
// one to processes, which the caller resets first.
long TreePssKiB(int pid, int& processes) {
    ++processes;
    long total = PssKiB(pid);
    for (int child : Children(pid)) {
        total += TreePssKiB(child, processes);
    }
    return total;
}

// Sorts a copy and takes the upper middle: with 4 values the result is the one at index 2. Here
// runs is at least 1, so the vector is never empty.
template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or negative argument is clamped to one run; with no argument, 5 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The process id keeps concurrent invocations in separate folders.
    const fs::path base =
        fs::temp_directory_path() / ("nimbix-startup-" + std::to_string(::getpid()));
    // HOME and XDG_CONFIG_HOME are pointed into the temporary folder so settings land there.
    // QT_QPA_PLATFORM is set only when it is not already set, because its last argument is 0.
    fs::create_directories(base / "home");
    ::setenv("HOME", (base / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base / "home" / ".config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // When running as root, the engine's sandbox is switched off through
    // QTWEBENGINE_DISABLE_SANDBOX.
    if (::geteuid() == 0) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    }
    nimbix::testing::TrustTestAuthority(base / "home", NIMBIX_TEST_CERTS_DIR "/ca.pem");
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    nimbix::NimbixApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    nimbix::InitResources();
    using nimbix::testing::SandboxProvider;
    // Called once, before any timed run.
    nimbix::testing::Sandbox();

    std::vector<double> firstLoadMs;
    std::vector<long> memoryKiB;
    int processes = 0;
    for (int run = 0; run < runs; ++run) {
        const fs::path folder = base / ("run" + std::to_string(run));
        fs::create_directories(folder);
        // The clock starts before ShellInstance is constructed, so window creation falls inside
        // the measurement.
        const auto start = std::chrono::steady_clock::now();
        nimbix::testing::ShellInstance nimbix(folder);
        nimbix::NimbixCore& core = nimbix.core();
        // The last service index is treated as the settings service.
        const int settings = core.Srv.SrvCount - 1;
        auto loaded = [&](int i, const char* title) { return core.Srv[i].Title == title; };
        // Any one of the three start services showing its expected title ends this wait and marks
        // the first load.
        nimbix::testing::WaitFor([&] {
            return loaded(0, SandboxProvider::kWebmailTitle) ||
                   loaded(3, SandboxProvider::kCalendarTitle) ||
                   loaded(settings, SandboxProvider::kSettingsTitle);
        });
        firstLoadMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        // A second wait, still within the same run, until all three have loaded, before memory is
        // measured.
        nimbix::testing::WaitFor([&] {
            return loaded(0, SandboxProvider::kWebmailTitle) &&
                   loaded(3, SandboxProvider::kCalendarTitle) &&
                   loaded(settings, SandboxProvider::kSettingsTitle);
        });
        // The predicate never holds, so the call only waits out its limit of 1000.
        nimbix::testing::WaitFor([] { return false; }, 1000);  // let the renderers settle
        // Reset on each run, so the printed process count is that of the last run.
        processes = 0;
        memoryKiB.push_back(TreePssKiB(::getpid(), processes));
    }
    std::printf(
        "start to first start service loaded: median %.0f ms (min %.0f, max %.0f, %d runs)\n",
        Median(firstLoadMs), *std::min_element(firstLoadMs.begin(), firstLoadMs.end()),
        *std::max_element(firstLoadMs.begin(), firstLoadMs.end()), runs);
    std::printf("memory with the 3 start services loaded: median %.1f MiB PSS over %d processes\n",
                Median(memoryKiB) / 1024.0, processes);
    std::fflush(stdout);
    std::error_code ignored;
    // The error_code overload means a removal failure is ignored instead of thrown.
    fs::remove_all(base, ignored);
    return 0;
}
