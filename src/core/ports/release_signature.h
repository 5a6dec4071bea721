// Checks that a downloaded program file was signed with the release key.
#pragma once

#include <string>
#include <string_view>

namespace nimbix {

class ReleaseSignature {
  public:
    virtual ~ReleaseSignature() = default;

    // True when this build has a release key at all.
    virtual bool HasKey() const = 0;
    // True when `signature` is the release key's detached signature of the file's content.
    virtual bool VerifyFile(const std::string& path, std::string_view signature) const = 0;
};

}  // namespace nimbix
