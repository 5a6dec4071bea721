/*
 * Tests the six-bit text encoding and the password protection built on it. EncodeSixBit turns each
 * six bits into one alphabet symbol without padding, and DecodeSixBit reverses this, stopping at
 * the first symbol outside the alphabet. PasswordProtection hands the password to a data protector
 * with entropy taken from the digest of the login name plus a salt, then stores the result as
 * six-bit text. Unprotecting returns the empty text on any failure, and it also accepts an older
 * key built from the executable path. The fixture shares one fake protector and fake system info,
 * so a test can change either one between calls.
 */
#include "accounts/crypt_data.h"

#include <gtest/gtest.h>

#include <random>

#include "build_settings.h"
#include "fake_data_protector.h"
#include "fake_system_info.h"
#include "update/md5.h"

namespace nimbix {
namespace {

TEST(SixBit, LengthsAndPadding) {
    const struct {
        std::size_t bytes;
        std::size_t symbols;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}, {32, 43}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeSixBit(std::string(c.bytes, '\x5A')).size(), c.symbols) << c.bytes;
    }
    // One byte 0xFF: six one-bits, then the last two bits in the high part of the second symbol
    // with zero bits below.
    const std::string encoded = EncodeSixBit("\xFF");
    ASSERT_EQ(encoded.size(), 2u);
    EXPECT_EQ(encoded[0], build::kSixBitAlphabet[63]);
    // Index 0b110000 is 48: the two leftover one-bits fill the top of a six-bit group.
    EXPECT_EQ(encoded[1], build::kSixBitAlphabet[0b110000]);
}

TEST(SixBit, EveryEncodingDecodesBack) {
    // A fixed seed keeps the bytes the same on every run, and sizes 0 to 79 cover every remainder
    // of the length modulo 3.
    std::mt19937 rng(42);
    for (std::size_t size = 0; size < 80; ++size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(rng());
        }
        const std::string encoded = EncodeSixBit(bytes);
        EXPECT_EQ(encoded.find_first_not_of(build::kSixBitAlphabet), std::string::npos);
        EXPECT_EQ(DecodeSixBit(encoded), bytes) << size;
    }
}

TEST(SixBit, DecodingStopsAtTheFirstForeignCharacter) {
    const std::string encoded = EncodeSixBit("secret bytes");
    for (char foreign : {'=', '\n', ' ', '\0', '\xC3'}) {
        // Each character is first proven to be outside the alphabet, otherwise the comparison
        // would prove nothing.
        ASSERT_EQ(build::kSixBitAlphabet.find(foreign), std::string_view::npos);
        // Eight symbols are 48 bits, exactly six bytes, and whatever follows the foreign character
        // is dropped.
        EXPECT_EQ(DecodeSixBit(encoded.substr(0, 8) + foreign + encoded.substr(8)),
                  DecodeSixBit(encoded.substr(0, 8)));
    }
    EXPECT_EQ(DecodeSixBit(""), "");
    // A lone symbol holds 6 bits, fewer than a byte, so the remainder is discarded.
    EXPECT_EQ(DecodeSixBit(encoded.substr(0, 1)), "") << "six bits make no byte";
}

class PasswordProtectionTest : public ::testing::Test {
  protected:
    testing::FakeDataProtector protector_;
    testing::FakeSystemInfo system_;
    PasswordProtection protection_{protector_, system_};
};

TEST_F(PasswordProtectionTest, RoundTripUnderTheUserNameKey) {
    const std::string stored = protection_.ProtectPassword("pa55 word");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("pa55"), std::string::npos);
    EXPECT_EQ(stored.find_first_not_of(build::kSixBitAlphabet), std::string::npos);
    EXPECT_EQ(protection_.UnprotectPassword(stored), "pa55 word");
    // The entropy is the hex text of the digest of user name and salt.
    EXPECT_EQ(protector_.lastEntropy, MD5Text("alice" + std::string(build::kUserNameSalt)));
}

TEST_F(PasswordProtectionTest, EmptyPasswordsAreNeverProtected) {
    // The refusing protector proves that the empty password never reaches it, because no exception
    // is raised.
    protector_.refuse = true;
    EXPECT_EQ(protection_.ProtectPassword(""), "");
    EXPECT_EQ(protection_.UnprotectPassword(""), "");
}

TEST_F(PasswordProtectionTest, RefusalReachesTheCaller) {
    protector_.refuse = true;
    EXPECT_THROW(protection_.ProtectPassword("pw"), ProtectionError);
}

// Each failure gives the empty text instead of throwing, and the last check shows the stored text
// still opens once the settings are restored.
TEST_F(PasswordProtectionTest, FailuresGiveTheEmptyText) {
    const std::string stored = protection_.ProtectPassword("pw-1234");
    // Another user's key.
    protector_.user = "bob";
    EXPECT_EQ(protection_.UnprotectPassword(stored), "");
    protector_.user = "alice";
    // Another login name changes the entropy.
    system_.loginName = "mallory";
    EXPECT_EQ(protection_.UnprotectPassword(stored), "");
    system_.loginName = "alice";
    // Damaged or truncated texts.
    EXPECT_EQ(protection_.UnprotectPassword(stored.substr(0, 3)), "");
    EXPECT_EQ(protection_.UnprotectPassword("!!!"), "");
    EXPECT_EQ(protection_.UnprotectPassword(stored), "pw-1234");
}

// The text is protected with the executable-path entropy: the user-name key cannot open it, but
// UnprotectPassword falls back to that older key.
TEST_F(PasswordProtectionTest, OldExecutablePathKeyStillOpens) {
    const std::string entropy = MD5Text(system_.executablePath + std::string(build::kPathSalt));
    const std::string stored = EncodeSixBit(protector_.Protect("legacy", entropy));
    EXPECT_EQ(protection_.UnprotectWithKey(stored, protection_.UserNameKeyText()), "");
    EXPECT_EQ(protection_.UnprotectPassword(stored), "legacy");
}

TEST_F(PasswordProtectionTest, UnknownUserName) {
    // With no login name, "Unknown" takes its place in the entropy, and the round trip still
    // works.
    system_.loginName.reset();
    EXPECT_EQ(GetWinUserName(system_), "Unknown");
    const std::string stored = protection_.ProtectPassword("pw");
    EXPECT_EQ(protector_.lastEntropy, MD5Text("Unknown" + std::string(build::kUserNameSalt)));
    EXPECT_EQ(protection_.UnprotectPassword(stored), "pw");
}

}  // namespace
}  // namespace nimbix
