// Facts about the running process and its user.
#pragma once

#include <optional>
#include <string>

namespace nimbix {

class SystemInfo {
  public:
    virtual ~SystemInfo() = default;

    // Login name of the effective user; nothing when it cannot be found.
    virtual std::optional<std::string> LoginName() const = 0;
    // Full path of the running executable.
    virtual std::string ExecutablePath() const = 0;
};

}  // namespace nimbix
