/*
 * Seals and opens short secrets with XChaCha20-Poly1305 under keys from an ordered list of key
 * sources. Protect takes the key from the first source whose FindOrCreate succeeds, then writes
 * the version byte, a fresh random nonce and the cipher text. Unprotect checks the header, then
 * tries each source's existing key until one authenticates. The version byte and the caller's
 * entropy form the associated data, so both must match when the blob is opened.
 */
#include "platform/linux/sodium_data_protector.h"

#include <sodium.h>

namespace nimbix {

namespace {

constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The header is the version byte plus the nonce, which makes 25 bytes with this cipher's 24-byte
// nonce.
constexpr std::size_t kHeaderSize = 1 + kNonceSize;

static_assert(ProtectorKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// The associated data binds the blob's version and the caller's entropy.
std::string AssociatedData(std::string_view entropy) {
    std::string data(1, static_cast<char>(SodiumDataProtector::kBlobVersion));
    data.append(entropy);
    return data;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

SodiumDataProtector::SodiumDataProtector(std::vector<ProtectorKeySource*> sources)
    : sources_(std::move(sources)) {
    if (sodium_init() < 0) {
        throw ProtectionError("libsodium could not be initialised");
    }
}

std::string SodiumDataProtector::Protect(std::string_view plain, std::string_view entropy) {
    std::optional<ProtectorKey> key;
    std::string reasons;
    for (ProtectorKeySource* source : sources_) {
        std::string error;
        // Each failing source leaves its error text, and the texts are joined with "; " for the
        // exception, so a caller sees why every source failed.
        key = source->FindOrCreate(error);
        if (key) {
            break;
        }
        reasons += (reasons.empty() ? "" : "; ") + error;
    }
    if (!key) {
        throw ProtectionError("no key to protect the password with (" + reasons + ")");
    }

    const std::string ad = AssociatedData(entropy);
    // Sized for the whole output: a 10-byte password gives 1 + 24 + 10 + 16 = 51 bytes. The blob
    // is then resized to the length the library reports.
    std::string blob(kHeaderSize + plain.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = kBlobVersion;
    randombytes_buf(out + 1, kNonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kHeaderSize, &written, Bytes(plain),
                                               plain.size(), Bytes(ad), ad.size(), nullptr, out + 1,
                                               key->bytes.data());
    blob.resize(kHeaderSize + written);
    return blob;
}

std::optional<std::string> SodiumDataProtector::Unprotect(std::string_view blob,
                                                          std::string_view entropy) noexcept {
    try {
        // A blob shorter than 41 bytes (header plus tag) cannot hold even an empty secret. A
        // different version byte is refused before any key is tried.
        if (blob.size() < kHeaderSize + kTagSize ||
            static_cast<unsigned char>(blob[0]) != kBlobVersion) {
            return std::nullopt;
        }
        const std::string ad = AssociatedData(entropy);
        const std::string_view sealed = blob.substr(kHeaderSize);
        for (ProtectorKeySource* source : sources_) {
            std::optional<ProtectorKey> key = source->Find();
            if (!key) {
                continue;
            }
            std::string plain(sealed.size() - kTagSize, '\0');
            unsigned long long length = 0;
            // blob.substr(1) starts at the nonce, and the decrypt reads only the nonce's length
            // from it. A key that fails to authenticate moves on to the next source.
            if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                    reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, Bytes(sealed),
                    sealed.size(), Bytes(ad), ad.size(), Bytes(blob.substr(1)),
                    key->bytes.data()) == 0) {
                plain.resize(length);
                return plain;
            }
        }
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace nimbix
