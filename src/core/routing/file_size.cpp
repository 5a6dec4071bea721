/*
 * Resolves the path against the working folder and checks its status before asking for a size.
 * Missing entries and failures become -1, and folders report 0 instead of failing.
 */
#include "routing/file_size.h"

#include <filesystem>
#include <system_error>

namespace nimbix {

std::int64_t FileSizeOf(const std::string& path) {
    if (path.empty()) {
        return -1;
    }
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) {
        return -1;
    }
    const std::filesystem::file_status status = std::filesystem::status(full, ec);
    if (ec || !std::filesystem::exists(status)) {
        return -1;
    }
    if (std::filesystem::is_directory(status)) {
        return 0;
    }
    // file_size reports an error for entries that are not regular files, such as devices, and the
    // error code turns that into -1 as well.
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace nimbix
