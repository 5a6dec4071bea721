/*
 * Checks the Linux platform code against the real file system: copying over an existing program
 * leaves it executable, a missing source fails, and deleting an absent file counts as success; the
 * XDG autostart entry round-trips the quoted program with its argument and escapes its Exec line.
 * Each test works in its own folder named after the process and the test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/linux_process_ops.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/xdg_autostart.h"

namespace nimbix {
namespace {

namespace fs = std::filesystem;

// Emptied before use so a folder left by an earlier run of the same test cannot affect it.
fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() /
                            ("nimbix-proc-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(LinuxProcessOps, CopyReplacesTheTargetAndKeepsItExecutable) {
    const fs::path folder = Folder();
    std::ofstream(folder / "NewVersion") << "new program";
    std::ofstream(folder / "Nimbix") << "old program";
    ::chmod((folder / "NewVersion").c_str(), 0755);
    ::chmod((folder / "Nimbix").c_str(), 0644);
    LinuxProcessOps ops;
    ASSERT_TRUE(ops.CopyFile((folder / "NewVersion").string(), (folder / "Nimbix").string()));
    std::ifstream in(folder / "Nimbix");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new program");
    EXPECT_EQ(::access((folder / "Nimbix").c_str(), X_OK), 0);
    EXPECT_FALSE(ops.CopyFile((folder / "missing").string(), (folder / "Nimbix").string()));
    EXPECT_TRUE(ops.DeleteFile((folder / "NewVersion").string()));
    EXPECT_FALSE(ops.FileExists((folder / "NewVersion").string()));
    // A second delete of the now absent file must still report success.
    EXPECT_TRUE(ops.DeleteFile((folder / "NewVersion").string())) << "gone counts as deleted";
    fs::remove_all(folder);
}

TEST(XdgAutostart, EntryRunsTheQuotedProgramIntoTheTray) {
    const fs::path folder = Folder();
    PosixFileSystem fileSystem;
    XdgAutostart autostart(fileSystem, (folder / "autostart" / "Nimbix.desktop").string());
    EXPECT_FALSE(autostart.Read().has_value());
    ASSERT_TRUE(autostart.Write("/opt/my apps/Nimbix", "/HideToTray"));
    EXPECT_EQ(autostart.Read(), "\"/opt/my apps/Nimbix\" /HideToTray");
    EXPECT_TRUE(autostart.Remove());
    EXPECT_FALSE(autostart.Read().has_value());
    // In the expected line a quote or dollar sign gets two backslashes before it, and a backslash
    // becomes four, all inside the surrounding quotes.
    EXPECT_EQ(XdgAutostart::ExecLine("/a\"b$c\\d", "/HideToTray"),
              "\"/a\\\\\"b\\\\$c\\\\\\\\d\" /HideToTray");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace nimbix
