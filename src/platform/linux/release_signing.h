// Release signatures: Ed25519 over the whole file (the pre-hashed form, so a file of any size is
// streamed), 64 raw bytes, beside the file under its name + ".sig". Keys are hexadecimal texts:
// 64 characters for the public key, 128 for the secret key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ports/release_signature.h"

namespace nimbix {

class SodiumReleaseSignature : public ReleaseSignature {
  public:
    // `publicKeyHex` empty or malformed: no key, nothing verifies.
    explicit SodiumReleaseSignature(std::string_view publicKeyHex);

    bool HasKey() const override { return hasKey_; }
    bool VerifyFile(const std::string& path, std::string_view signature) const override;

  private:
    bool hasKey_ = false;
    unsigned char publicKey_[32] = {};
};

// A new key pair as hexadecimal texts; false when the library cannot start.
bool MakeReleaseKeyPair(std::string& publicKeyHex, std::string& secretKeyHex);

// Signs the file with the secret key read from `secretKeyFile` (its first line, hexadecimal).
// Nothing when the key file or the file cannot be read.
class ReleaseSigner {
  public:
    explicit ReleaseSigner(const std::string& secretKeyFile);
    ~ReleaseSigner();
    ReleaseSigner(const ReleaseSigner&) = delete;
    ReleaseSigner& operator=(const ReleaseSigner&) = delete;

    bool HasKey() const { return hasKey_; }
    std::optional<std::string> SignFile(const std::string& path) const;

  private:
    bool hasKey_ = false;
    unsigned char secretKey_[64] = {};
};

}  // namespace nimbix
