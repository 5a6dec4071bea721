// The shell tests run the real main window with QtWebEngine, headless, against the sandbox
// provider. The engine must trust the sandbox's test certificate authority: a private NSS
// database in a private HOME holds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/app/nimbix_application.h"
#include "gui/app/resources.h"
#include "test_authority.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("nimbix-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "home");
    std::filesystem::create_directories(base / "tmp");
    ::setenv("HOME", (base / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base / "home" / ".config").c_str(), 1);
    ::setenv("TMPDIR", (base / "tmp").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (::geteuid() == 0) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    }
    if (!nimbix::testing::TrustTestAuthority(base / "home", NIMBIX_TEST_CERTS_DIR "/ca.pem")) {
        std::fprintf(stderr, "cannot set up the NSS database for the test authority\n");
    }

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    nimbix::NimbixApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    nimbix::InitResources();
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    return result;
}
