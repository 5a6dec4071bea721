// Encryption bound to the current user, with caller-supplied entropy: what one user protects with
// one entropy only that user can unprotect, and only with the same entropy.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nimbix {

class ProtectionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DataProtector {
  public:
    virtual ~DataProtector() = default;

    // The protected blob. Throws ProtectionError when protection is refused (no key can be had).
    virtual std::string Protect(std::string_view plain, std::string_view entropy) = 0;
    // The plain bytes, or nothing when the blob is damaged, truncated, of another user or made
    // with another entropy. Never throws.
    virtual std::optional<std::string> Unprotect(std::string_view blob,
                                                 std::string_view entropy) noexcept = 0;
};

}  // namespace nimbix
