/*
 * Tests SodiumDataProtector with KeyFileSource keys kept under a per-test temporary folder, where
 * KeyPath builds one key path per user name. The first Protect makes the key file when none
 * exists, and later protectors on the same path read that key. The tests check the key's size and
 * modes and its reuse across protectors. They check that blobs fail to open under another key or
 * entropy, or after truncation, bit flips or an added byte. A damaged key file is never
 * overwritten, a key that cannot be stored makes Protect throw, several key sources divide the
 * work, and the whole password path runs through PasswordProtection.
 */
#include "platform/linux/sodium_data_protector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "accounts/crypt_data.h"
#include "fake_system_info.h"
#include "platform/linux/key_file_source.h"

namespace nimbix {
namespace {

class SodiumDataProtectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("nimbix-dp-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // SetUp only clears dir_ and creates nothing, so the key folders must be made by the code
        // under test, and the test can check the modes that code gives them.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string KeyPath(const std::string& user) const {
        return (dir_ / user / "nimbix" / "protector.key").string();
    }

    std::filesystem::path dir_;
};

TEST_F(SodiumDataProtectorTest, KeyFileIsMadeOnFirstUsePrivateAndReused) {
    KeyFileSource source(KeyPath("alice"));
    // No key exists yet; the Protect call below is what creates it.
    EXPECT_FALSE(source.Find().has_value());
    SodiumDataProtector protector({&source});
    const std::string blob = protector.Protect("secret", "entropy");

    struct stat st;
    ASSERT_EQ(::stat(KeyPath("alice").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The key file holds exactly 32 raw bytes.
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat((dir_ / "alice" / "nimbix").c_str(), &st), 0);
    // The folder that holds the key is made accessible to its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Another process of the same user reads the same key.
    KeyFileSource again(KeyPath("alice"));
    SodiumDataProtector second({&again});
    EXPECT_EQ(second.Unprotect(blob, "entropy"), "secret");
    // Comparing against the first blob proves that two Protect calls on the same input give
    // different output.
    EXPECT_NE(protector.Protect("secret", "entropy"), blob) << "every blob has its own nonce";
}

TEST_F(SodiumDataProtectorTest, FailsWhereTheBindingIsBroken) {
    KeyFileSource aliceKey(KeyPath("alice"));
    KeyFileSource bobKey(KeyPath("bob"));
    SodiumDataProtector alice({&aliceKey});
    SodiumDataProtector bob({&bobKey});
    const std::string blob = alice.Protect("pa55word", "entropy-a");
    bob.Protect("x", "y");  // bob has a key of his own now

    EXPECT_EQ(alice.Unprotect(blob, "entropy-a"), "pa55word");
    EXPECT_FALSE(bob.Unprotect(blob, "entropy-a").has_value()) << "another user's key";
    EXPECT_FALSE(alice.Unprotect(blob, "entropy-b").has_value()) << "another entropy";
    EXPECT_FALSE(alice.Unprotect(blob, "").has_value());
    // Every strict prefix is tried, including the empty string, and none may open.
    for (std::size_t length = 0; length < blob.size(); ++length) {
        EXPECT_FALSE(alice.Unprotect(blob.substr(0, length), "entropy-a").has_value())
            << "truncated to " << length;
    }
    for (std::size_t i = 0; i < blob.size(); ++i) {
        std::string damaged = blob;
        // Flips the lowest bit of each byte in turn, so a change anywhere in the blob must make it
        // fail.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_FALSE(alice.Unprotect(damaged, "entropy-a").has_value()) << "byte " << i;
    }
    // An extra trailing byte must also make the blob fail to open.
    EXPECT_FALSE(alice.Unprotect(blob + "x", "entropy-a").has_value());
}

TEST_F(SodiumDataProtectorTest, ADamagedKeyFileIsNeverReplaced) {
    std::filesystem::create_directories(std::filesystem::path(KeyPath("alice")).parent_path());
    // A 5-byte key file stands in the place where the 32-byte key would be.
    std::ofstream(KeyPath("alice")) << "short";
    KeyFileSource source(KeyPath("alice"));
    SodiumDataProtector protector({&source});
    // With an unusable key, Protect throws instead of making a new key; the lines below show the
    // file kept its content.
    EXPECT_THROW(protector.Protect("pw", "e"), ProtectionError);
    std::ifstream in(KeyPath("alice"));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "short");
    // Unprotect with the damaged key returns an empty optional rather than throwing.
    EXPECT_FALSE(protector.Unprotect(std::string(60, 'x'), "e").has_value());
}

TEST_F(SodiumDataProtectorTest, NoKeyNoProtection) {
    // A folder under /proc cannot be created, so the source can neither find nor store a key.
    KeyFileSource unwritable("/proc/nimbix-cannot-exist/protector.key");
    SodiumDataProtector protector({&unwritable});
    EXPECT_THROW(protector.Protect("pw", "e"), ProtectionError);
}

TEST_F(SodiumDataProtectorTest, AnySourceKeyOpensButTheFirstProtects) {
    KeyFileSource first(KeyPath("keyring"));
    KeyFileSource second(KeyPath("file"));
    SodiumDataProtector onlySecond({&second});
    const std::string old = onlySecond.Protect("old", "e");
    // Blobs from any listed source open: the old blob was made with the second key.
    SodiumDataProtector both({&first, &second});
    EXPECT_EQ(both.Unprotect(old, "e"), "old");
    const std::string fresh = both.Protect("new", "e");
    // The fresh blob was made with the first source's key, which onlySecond does not have, so it
    // cannot open it.
    EXPECT_FALSE(onlySecond.Unprotect(fresh, "e").has_value());
    EXPECT_EQ(both.Unprotect(fresh, "e"), "new");
}

// The whole password path as the program runs it: protect, store as text, unprotect.
TEST_F(SodiumDataProtectorTest, PasswordProtectionEndToEnd) {
    KeyFileSource source(KeyPath("alice"));
    SodiumDataProtector protector({&source});
    testing::FakeSystemInfo system;
    // FakeSystemInfo supplies the login name that PasswordProtection binds the stored text to.
    PasswordProtection protection(protector, system);

    const std::string stored = protection.ProtectPassword("correct horse");
    EXPECT_EQ(protection.UnprotectPassword(stored), "correct horse");
    std::string damaged = stored;
    // Picks 'D' when the middle character is already 'y' and 'y' otherwise, so the text always
    // changes.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'y' ? 'D' : 'y';
    // A text that fails to unprotect yields an empty string, not an exception.
    EXPECT_EQ(protection.UnprotectPassword(damaged), "");
    EXPECT_EQ(protection.UnprotectPassword(stored.substr(0, stored.size() - 1)), "");
    system.loginName = "bob";
    // Only the login name changed, yet the same stored text no longer opens.
    EXPECT_EQ(protection.UnprotectPassword(stored), "");
}

}  // namespace
}  // namespace nimbix
