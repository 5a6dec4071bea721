/*
 * Looks up the login name from the password database for the effective user id, and finds the
 * executable's path by reading the /proc/self/exe link.
 */
#include "platform/linux/linux_system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace nimbix {

std::optional<std::string> LinuxSystemInfo::LoginName() const {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to report; 16384 bytes is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_name == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_name);
}

std::string LinuxSystemInfo::ExecutablePath() const {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty string means the link could not be read.
    return ec ? std::string() : path.string();
}

}  // namespace nimbix
