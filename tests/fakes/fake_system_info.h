/*
 * SystemInfo with a settable executable path and a login name that a test may clear to
 * std::nullopt to act as an unknown user.
 */
#pragma once

#include "ports/system_info.h"

namespace nimbix::testing {

class FakeSystemInfo : public SystemInfo {
  public:
    std::optional<std::string> loginName = std::string("alice");
    std::string executablePath = "/opt/nimbix/Nimbix";

    std::optional<std::string> LoginName() const override { return loginName; }
    std::string ExecutablePath() const override { return executablePath; }
};

}  // namespace nimbix::testing
