// The protector key in a private file (mode 0600, folder 0700), made on first use.
#pragma once

#include <string>

#include "platform/linux/protector_key.h"

namespace nimbix {

class KeyFileSource : public ProtectorKeySource {
  public:
    explicit KeyFileSource(std::string path);

    // "$XDG_DATA_HOME/nimbix/protector.key", or under "~/.local/share" without XDG_DATA_HOME.
    static std::string DefaultPath();

    std::optional<ProtectorKey> Find() override;
    std::optional<ProtectorKey> FindOrCreate(std::string& error) override;

  private:
    enum class ReadResult { kFound, kMissing, kBroken };
    ReadResult Read(ProtectorKey& key, std::string& error) const;

    std::string path_;
};

}  // namespace nimbix
