#pragma once

#include <memory>
#include <string>

#include "platform/linux/key_file_source.h"
#include "platform/linux/keyring_key_source.h"
#include "platform/linux/sodium_data_protector.h"

namespace nimbix {

// The data protector of the running user: the key lives in the desktop keyring when one is
// reachable, else in the private key file; passwords protected under either stay readable.
class UserDataProtector {
  public:
    UserDataProtector(const std::string& loginName, const std::string& keyFilePath);

    DataProtector& protector() { return protector_; }

  private:
    KeyringKeySource keyring_;
    KeyFileSource keyFile_;
    SodiumDataProtector protector_;
};

}  // namespace nimbix
