// FileSystem on POSIX files: replacements go through a temporary file in the same folder that is
// synced and then renamed over the target, so readers and crashes see the old or the new file.
#pragma once

#include "ports/file_system.h"

namespace nimbix {

class PosixFileSystem : public FileSystem {
  public:
    FileContent ReadFile(const std::string& path) override;
    bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) override;
};

}  // namespace nimbix
