/*
 * Signs and verifies release files with libsodium's multi-part Ed25519 API. HashFile streams a
 * file through the signature state in 64 KiB pieces, which is shared by signing and verifying, so
 * files of any size work. Keys enter and leave as hex text. The verifier takes a public key and
 * the signer reads a secret key file; each records whether its key decoded and refuses to work
 * without it. Secret key material is wiped after use.
 */
#include "platform/linux/release_signing.h"

#include <sodium.h>

#include <fstream>
#include <vector>

namespace nimbix {

namespace {

// The hex must be exactly twice the byte size, so a 32-byte public key needs 64 characters;
// anything else leaves hasKey_ false.
bool FromHex(std::string_view hex, unsigned char* out, std::size_t size) {
    std::size_t length = 0;
    return hex.size() == size * 2 &&
           sodium_hex2bin(out, size, hex.data(), hex.size(), nullptr, &length, nullptr) == 0 &&
           length == size;
}

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    // One extra byte for the NUL that sodium_bin2hex writes, removed afterwards.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Feeds the file's bytes to the signature state; false when it cannot be read to its end.
bool HashFile(const std::string& path, crypto_sign_state& state) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<char> buffer(1 << 16);
    // The final read sets eof with a partial gcount; only reaching eof, not another stream
    // failure, counts as a full read.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        if (n > 0) {
            crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                               static_cast<unsigned long long>(n));
        }
    }
    return in.eof();
}

}  // namespace

SodiumReleaseSignature::SodiumReleaseSignature(std::string_view publicKeyHex) {
    // sodium_init returns 1 when already initialised, so any value from 0 up is success.
    hasKey_ = sodium_init() >= 0 && FromHex(publicKeyHex, publicKey_, sizeof publicKey_);
}

bool SodiumReleaseSignature::VerifyFile(const std::string& path, std::string_view signature) const {
    // The signature is raw bytes, exactly crypto_sign_BYTES long, not hex.
    if (!hasKey_ || signature.size() != crypto_sign_BYTES) {
        return false;
    }
    crypto_sign_state state;
    crypto_sign_init(&state);
    if (!HashFile(path, state)) {
        return false;
    }
    unsigned char sig[crypto_sign_BYTES];
    std::copy(signature.begin(), signature.end(), sig);
    return crypto_sign_final_verify(&state, sig, publicKey_) == 0;
}

bool MakeReleaseKeyPair(std::string& publicKeyHex, std::string& secretKeyHex) {
    if (sodium_init() < 0) {
        return false;
    }
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    publicKeyHex = ToHex(publicKey, sizeof publicKey);
    secretKeyHex = ToHex(secretKey, sizeof secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    return true;
}

ReleaseSigner::ReleaseSigner(const std::string& secretKeyFile) {
    if (sodium_init() < 0) {
        return;
    }
    // Only the first line is read; trailing CR and spaces are trimmed, so a file saved with CRLF
    // still loads.
    std::ifstream in(secretKeyFile);
    std::string hex;
    std::getline(in, hex);
    while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' ')) {
        hex.pop_back();
    }
    hasKey_ = FromHex(hex, secretKey_, sizeof secretKey_);
    sodium_memzero(hex.data(), hex.size());
}

ReleaseSigner::~ReleaseSigner() {
    sodium_memzero(secretKey_, sizeof secretKey_);
}

std::optional<std::string> ReleaseSigner::SignFile(const std::string& path) const {
    if (!hasKey_) {
        return std::nullopt;
    }
    crypto_sign_state state;
    crypto_sign_init(&state);
    if (!HashFile(path, state)) {
        return std::nullopt;
    }
    unsigned char sig[crypto_sign_BYTES];
    // The signature length pointer may be null because an Ed25519 signature always has
    // crypto_sign_BYTES bytes.
    crypto_sign_final_create(&state, sig, nullptr, secretKey_);
    return std::string(reinterpret_cast<const char*>(sig), sizeof sig);
}

}  // namespace nimbix
