#pragma once

#include <cstdint>
#include <string>

namespace nimbix {

// Size in bytes of the file at `path` (relative paths resolve against the working folder), 0 for
// a folder, -1 when nothing of that name exists or it cannot be examined.
std::int64_t FileSizeOf(const std::string& path);

}  // namespace nimbix
