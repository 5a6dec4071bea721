// The protector key in the desktop keyring (the Secret Service on the session bus).
#pragma once

#include <string>

#include "platform/linux/protector_key.h"

namespace nimbix {

class KeyringKeySource : public ProtectorKeySource {
  public:
    // `account` tells the keys of different users apart inside one keyring.
    explicit KeyringKeySource(std::string account);

    // Whether a session bus is there to ask; without one the keyring is not tried at all, so a
    // headless session never waits for a bus time-out.
    static bool SessionBusAvailable();

    std::optional<ProtectorKey> Find() override;
    std::optional<ProtectorKey> FindOrCreate(std::string& error) override;

  private:
    std::optional<ProtectorKey> Lookup(std::string& error, bool& reachable);

    std::string account_;
};

}  // namespace nimbix
