/*
 * Linux implementation of the SystemInfo port: login name and executable path.
 */
#pragma once

#include "ports/system_info.h"

namespace nimbix {

class LinuxSystemInfo : public SystemInfo {
  public:
    std::optional<std::string> LoginName() const override;
    std::string ExecutablePath() const override;
};

}  // namespace nimbix
