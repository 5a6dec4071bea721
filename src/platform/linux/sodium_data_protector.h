// DataProtector with libsodium's XChaCha20-Poly1305 under the user's own key. The entropy is
// authenticated as associated data, so another user's key, another entropy or any change to the
// blob makes the unprotect fail.
//
// Blob: version byte (1) | 24-byte nonce | cipher text with its 16-byte tag.
#pragma once

#include <vector>

#include "platform/linux/protector_key.h"
#include "ports/data_protector.h"

namespace nimbix {

class SodiumDataProtector : public DataProtector {
  public:
    static constexpr unsigned char kBlobVersion = 1;

    // Protect uses the first source that can give a key; Unprotect tries every source's key.
    explicit SodiumDataProtector(std::vector<ProtectorKeySource*> sources);

    std::string Protect(std::string_view plain, std::string_view entropy) override;
    std::optional<std::string> Unprotect(std::string_view blob,
                                         std::string_view entropy) noexcept override;

  private:
    std::vector<ProtectorKeySource*> sources_;
};

}  // namespace nimbix
