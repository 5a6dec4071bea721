// Protection of stored passwords: encryption bound to the user (DataProtector) with an entropy
// derived from a key text, written as text in a six-bit encoding of the build's own alphabet.
#pragma once

#include <string>
#include <string_view>

#include "ports/data_protector.h"
#include "ports/system_info.h"

namespace nimbix {

// Six bits per symbol, no fill symbol: L bytes give ceil(8L/6) symbols.
std::string EncodeSixBit(std::string_view bytes);
// Stops at the first character outside the alphabet; leftover bits (fewer than 8) are dropped.
std::string DecodeSixBit(std::string_view text);

// The effective user's login name, "Unknown" when it cannot be found.
std::string GetWinUserName(const SystemInfo& system);

class PasswordProtection {
  public:
    PasswordProtection(DataProtector& protector, const SystemInfo& system);

    // Empty for empty input; throws ProtectionError when the protector refuses.
    std::string ProtectPassword(std::string_view plain) const;
    // Empty on any failure; never throws.
    std::string UnprotectWithKey(std::string_view protectedText, std::string_view keyText) const;
    // Tries the user-name key, then the older executable-path key; empty when neither opens it.
    std::string UnprotectPassword(std::string_view protectedText) const;

    std::string UserNameKeyText() const;
    std::string ExecutablePathKeyText() const;

  private:
    DataProtector& protector_;
    const SystemInfo& system_;
};

}  // namespace nimbix
