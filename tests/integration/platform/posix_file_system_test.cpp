/*
 * Exercises PosixFileSystem on a real temporary folder, both directly and through IniStore. Each
 * test gets its own folder named after the process id and the test name, so two runs or two tests
 * never share files. TearDown gives the owner full rights on the folder before removing it, so no
 * mode a test set can stop the cleanup. The tests check that a replace makes new files private,
 * keeps an existing file's mode and leaves no temporary file behind. They also check that a folder
 * in the way or a missing parent folder becomes a StoreWriteError, and that a writer killed
 * mid-write never leaves a torn file.
 */
#include "platform/linux/posix_file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "catalog/ini_store.h"

namespace nimbix {
namespace {

class PosixFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("nimbix-fs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, ReplaceReadAndMissingFiles) {
    const std::string path = (dir_ / "setting.ini").string();
    // Reading a path that does not exist yet reports kMissing, not an error, before anything has
    // been written.
    EXPECT_EQ(fs_.ReadFile(path).status, FileContent::Status::kMissing);
    std::string error;
    ASSERT_TRUE(fs_.ReplaceFile(path, "[A]\nx=1\n", error)) << error;
    FileContent content = fs_.ReadFile(path);
    EXPECT_EQ(content.status, FileContent::Status::kOk);
    EXPECT_EQ(content.bytes, "[A]\nx=1\n");

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits, so only the permission bits are compared: read
    // and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "new settings files are private";
    ::chmod(path.c_str(), 0640);
    // The mode was set to 0640 first, so this second replace must carry over the existing file's
    // mode rather than apply the 0600 default.
    ASSERT_TRUE(fs_.ReplaceFile(path, "[A]\nx=2\n", error));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
    // Counting the folder's entries: 1 means only setting.ini is there, so no temporary sibling
    // written during the replace survived.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
        << "no temporary file is left behind";
    // A directory path is reported as kUnreadable, which differs from kMissing.
    EXPECT_EQ(fs_.ReadFile(dir_.string()).status, FileContent::Status::kUnreadable);
}

TEST_F(PosixFileSystemTest, AFolderInTheWayGivesTheStoreError) {
    // The nested "inside" makes setting.ini a non-empty directory, so the store cannot put a file
    // in its place.
    std::filesystem::create_directories(dir_ / "setting.ini" / "inside");
    IniStore store(fs_, (dir_ / "setting.ini").string());
    EXPECT_THROW(store.WriteString("A", "x", "1"), StoreWriteError);
    // The failed write leaves the obstructing directory and its content untouched.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "setting.ini" / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
        << "the temporary file is removed again";
}

TEST_F(PosixFileSystemTest, WriteIntoMissingFolderFailsCleanly) {
    IniStore store(fs_, (dir_ / "no" / "such" / "setting.ini").string());
    try {
        store.WriteString("A", "x", "1");
        FAIL() << "no error";
    } catch (const StoreWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + store.FileName());
    }
}

// A writer process killed at a random moment, over and over, leaves a settings file that is
// always one complete version: the other sections intact and the value one whole write.
TEST_F(PosixFileSystemTest, KillInTheMiddleOfWritesNeverTearsTheFile) {
    const std::string path = (dir_ / "setting.ini").string();
    // The 64 KiB padding section makes every rewrite of the file large, so a kill is likely to
    // land while a write is in progress.
    const std::string big(64 * 1024, 'k');
    {
        IniStore store(fs_, path);
        store.WriteString("Atom", "U0", "keep@example.com");
        store.WriteString("Pad", "Big", big);
        store.WriteString("S", "v", std::string(1000, 'a'));
    }
    // A fixed seed makes the sequence of sleep times the same on every run.
    std::mt19937 rng(7);
    int changedRounds = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child only leaves this loop through SIGKILL; write i stores 1000 + i % 50 copies of
        // one letter, so every whole value is 1000 to 1049 copies of a single character.
        if (child == 0) {
            PosixFileSystem childFs;
            IniStore store(childFs, path);
            for (int i = 0;; ++i) {
                store.WriteString("S", "v",
                                  std::string(1000 + i % 50, static_cast<char>('a' + i % 26)));
            }
        }
        // The parent lets the child write for 500 to 20499 microseconds before killing it.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        IniStore store(fs_, path);
        const std::string value = store.ReadString("S", "v", "");
        // These bounds match the lengths the child writes: for example i = 49 writes 1049
        // characters and i = 50 writes 1000 again.
        ASSERT_GE(value.size(), 1000u) << "round " << round;
        ASSERT_LT(value.size(), 1050u);
        // A value mixed from two writes would contain two different letters; find_first_not_of
        // finding nothing proves it is one whole write.
        EXPECT_EQ(value.find_first_not_of(value[0]), std::string::npos) << "round " << round;
        EXPECT_EQ(store.ReadString("Atom", "U0", ""), "keep@example.com");
        EXPECT_EQ(store.ReadString("Pad", "Big", ""), big);
        // A value still equal to the seeded 1000 'a' means the child wrote nothing, or only its
        // first value, before the kill.
        changedRounds += value != std::string(1000, 'a') ? 1 : 0;
    }
    EXPECT_GT(changedRounds, 0) << "the writer never got to write: the test proves nothing";
}

}  // namespace
}  // namespace nimbix
