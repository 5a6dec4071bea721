// A DataProtector with the failure behaviour of the real one and none of its cryptography: a blob
// records the owning user and the entropy, and opens only for both.
#pragma once

#include <string>

#include "ports/data_protector.h"

namespace nimbix::testing {

class FakeDataProtector : public DataProtector {
  public:
    std::string user = "alice";
    bool refuse = false;
    std::string lastEntropy;

    std::string Protect(std::string_view plain, std::string_view entropy) override {
        if (refuse) {
            throw ProtectionError("refused");
        }
        lastEntropy = std::string(entropy);
        return Seal(user, entropy) + std::string(plain);
    }

    std::optional<std::string> Unprotect(std::string_view blob,
                                         std::string_view entropy) noexcept override {
        const std::string header = Seal(user, entropy);
        if (blob.substr(0, header.size()) != header) {
            return std::nullopt;
        }
        return std::string(blob.substr(header.size()));
    }

  private:
    static std::string Seal(std::string_view owner, std::string_view entropy) {
        return "[" + std::string(owner) + "|" + std::string(entropy) + "]";
    }
};

}  // namespace nimbix::testing
