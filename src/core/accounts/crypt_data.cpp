/*
 * Converts protected password blobs to and from text in a six-bit encoding over the build's
 * 64-symbol alphabet, and derives the data protector's entropy from a key text. Protecting uses
 * the user-name key; opening tries that key first and then the executable-path key. Compile-time
 * checks reject a build whose alphabet or salts have the wrong shape.
 */
#include "accounts/crypt_data.h"

#include <array>
#include <cstdint>

#include "build_settings.h"
#include "update/md5.h"

namespace nimbix {

namespace {

// Requires exactly 64 characters, each between '!' and '~' (space excluded), with no repeats; the
// pairwise check is quadratic but runs only at compile time.
constexpr bool IsValidAlphabet(std::string_view alphabet) {
    if (alphabet.size() != 64) {
        return false;
    }
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        if (alphabet[i] < '!' || alphabet[i] > '~') {
            return false;
        }
        for (std::size_t k = i + 1; k < alphabet.size(); ++k) {
            if (alphabet[i] == alphabet[k]) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// A bad alphabet or salt stops the build, so the encoder and decoder can index the alphabet by any
// six-bit value without further checks.
static_assert(IsValidAlphabet(build::kSixBitAlphabet),
              "the six-bit alphabet needs 64 distinct printable ASCII characters");
static_assert(build::kUserNameSalt.size() == 27 && IsPrintableAscii(build::kUserNameSalt),
              "the user-name salt is 27 printable ASCII characters");
static_assert(build::kPathSalt.size() == 15 && IsPrintableAscii(build::kPathSalt),
              "the path salt is 15 printable ASCII characters");

// Symbol value of each byte, -1 outside the alphabet.
constexpr std::array<int, 256> MakeSymbolValues() {
    // Every byte starts at -1 so the decoder can tell alphabet symbols from any other character.
    std::array<int, 256> values{};
    for (int& v : values) {
        v = -1;
    }
    for (std::size_t i = 0; i < build::kSixBitAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(build::kSixBitAlphabet[i])] = static_cast<int>(i);
    }
    return values;
}

constexpr std::array<int, 256> kSymbolValues = MakeSymbolValues();

}  // namespace

std::string EncodeSixBit(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 8 + 5) / 6);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : bytes) {
        // At most 5 bits remain after each inner loop, so the accumulator never holds more than 13
        // bits. Example: byte 0xFF gives 8 bits, emits symbol 63 and keeps 2 bits of value 3.
        acc = (acc << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(build::kSixBitAlphabet[acc >> bits]);
            acc &= (1u << bits) - 1;
        }
    }
    if (bits > 0) {
        // The leftover bits move to the top of one last symbol: continuing the 0xFF example, 3 <<
        // 4 gives symbol 48, so one byte becomes two symbols.
        out.push_back(build::kSixBitAlphabet[acc << (6 - bits)]);
    }
    return out;
}

std::string DecodeSixBit(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 6 / 8);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = kSymbolValues[static_cast<unsigned char>(c)];
        if (v < 0) {
            break;
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // A byte comes out once 8 bits have gathered; with two symbols (12 bits), one byte is
        // emitted and the remaining 4 bits are dropped at the end.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

std::string GetWinUserName(const SystemInfo& system) {
    return system.LoginName().value_or("Unknown");
}

PasswordProtection::PasswordProtection(DataProtector& protector, const SystemInfo& system)
    : protector_(protector), system_(system) {}

std::string PasswordProtection::UserNameKeyText() const {
    return GetWinUserName(system_) + std::string(build::kUserNameSalt);
}

std::string PasswordProtection::ExecutablePathKeyText() const {
    return system_.ExecutablePath() + std::string(build::kPathSalt);
}

std::string PasswordProtection::ProtectPassword(std::string_view plain) const {
    if (plain.empty()) {
        return {};
    }
    // The entropy is the hex text of the digest, not the 16 digest bytes.
    const std::string entropy = MD5Text(UserNameKeyText());
    return EncodeSixBit(protector_.Protect(plain, entropy));
}

std::string PasswordProtection::UnprotectWithKey(std::string_view protectedText,
                                                 std::string_view keyText) const {
    if (protectedText.empty()) {
        return {};
    }
    // Decoding problems and anything the protector throws become an empty result, and so does a
    // protector that returns no value.
    try {
        const std::string blob = DecodeSixBit(protectedText);
        return protector_.Unprotect(blob, MD5Text(keyText)).value_or(std::string());
    } catch (...) {
        return {};
    }
}

std::string PasswordProtection::UnprotectPassword(std::string_view protectedText) const {
    std::string plain = UnprotectWithKey(protectedText, UserNameKeyText());
    // An empty result covers both a key that failed and an empty stored text; in either case the
    // executable-path key is tried next.
    if (plain.empty()) {
        plain = UnprotectWithKey(protectedText, ExecutablePathKeyText());
    }
    return plain;
}

}  // namespace nimbix
