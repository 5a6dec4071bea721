/*
 * Keeps the protector key as raw bytes in one file. Read refuses to follow a final symlink and
 * accepts only a file of exactly ProtectorKey::kSize bytes. It tells a missing file apart from one
 * that is unreadable or has the wrong size. Find ignores every error. FindOrCreate makes a key
 * only when the file is missing: it writes the key under a temporary name, links it into place and
 * reads it back, so processes that race to create the key all end up with the same one.
 */
#include "platform/linux/key_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace nimbix {

namespace {

std::string ErrorText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Creates missing ancestors before the folder itself, each with mode 0700 (less the umask);
// folders that already exist keep their modes. Example: for /home/u/.local/share/nimbix where only
// /home/u exists, it makes .local, share and nimbix in that order.
bool MakePrivateFolders(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    // parent_path() of "/" is "/", so the inequality stops the recursion at the root; a relative
    // single name has an empty parent.
    if (!folder.parent_path().empty() && folder.parent_path() != folder &&
        !MakePrivateFolders(folder.parent_path(), error)) {
        return false;
    }
    // EEXIST counts as success because another process may have made the folder in the meantime.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = ErrorText("cannot create " + folder.string());
        return false;
    }
    return true;
}

}  // namespace

KeyFileSource::KeyFileSource(std::string path) : path_(std::move(path)) {}

std::string KeyFileSource::DefaultPath() {
    std::filesystem::path base;
    // XDG_DATA_HOME is used only when it is an absolute path; an empty or relative value falls
    // through to HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = "/tmp";
    }
    return (base / "nimbix" / "protector.key").string();
}

KeyFileSource::ReadResult KeyFileSource::Read(ProtectorKey& key, std::string& error) const {
    // O_NOFOLLOW makes open fail when the last path component is a symlink, so that file is
    // reported broken rather than followed.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadResult::kMissing;
        }
        error = ErrorText("cannot open the key file " + path_);
        return ReadResult::kBroken;
    }
    // One byte larger than a key, so an oversized file shows up: reading stops at 33 bytes, and 33
    // differs from 32.
    std::uint8_t buffer[ProtectorKey::kSize + 1];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file; any other error also stops the loop and leaves the decision to the
        // size check.
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
        if (got == sizeof buffer) {
            break;
        }
    }
    ::close(fd);
    if (got != ProtectorKey::kSize) {
        error = "the key file " + path_ + " is damaged (wrong size)";
        return ReadResult::kBroken;
    }
    std::memcpy(key.bytes.data(), buffer, ProtectorKey::kSize);
    std::memset(buffer, 0, sizeof buffer);
    return ReadResult::kFound;
}

// Any error text from Read is dropped; only a found key counts.
std::optional<ProtectorKey> KeyFileSource::Find() {
    ProtectorKey key;
    std::string error;
    if (Read(key, error) == ReadResult::kFound) {
        return key;
    }
    return std::nullopt;
}

std::optional<ProtectorKey> KeyFileSource::FindOrCreate(std::string& error) {
    ProtectorKey key;
    switch (Read(key, error)) {
        case ReadResult::kFound:
            return key;
        case ReadResult::kBroken:
            // Never replace a key file that exists: every password protected with it would be
            // lost. The user (or a test) has to look at it.
            return std::nullopt;
        case ReadResult::kMissing:
            break;
    }

    const std::filesystem::path target(path_);
    if (!MakePrivateFolders(target.parent_path(), error)) {
        return std::nullopt;
    }
    // Write the new key completely under a temporary name, then link it into place: link fails
    // when another process made the key first, and then that key is the one to use.
    std::string temp = path_ + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    // mkostemp replaces the XXXXXX in the buffer with unique characters and creates the file
    // exclusively, which is why a writable copy of the name is needed.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrorText("cannot create the key file " + path_);
        return std::nullopt;
    }
    temp.assign(name.data());
    key = ProtectorKey::Random();
    const bool written =
        ::fchmod(fd, 0600) == 0 &&
        ::write(fd, key.bytes.data(), key.bytes.size()) == static_cast<ssize_t>(key.bytes.size()) &&
        ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int saved = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = saved;
        error = ErrorText("cannot write the key file " + path_);
        return std::nullopt;
    }
    // Unlike rename, link never replaces an existing file, so a key another process placed first
    // stays; the temporary name is removed in either case.
    const int linked = ::link(temp.c_str(), path_.c_str());
    const int linkError = errno;
    ::unlink(temp.c_str());
    if (linked != 0 && linkError != EEXIST) {
        errno = linkError;
        error = ErrorText("cannot create the key file " + path_);
        return std::nullopt;
    }
    // Reading back returns whatever key now sits at the path, whether ours or the one that won the
    // race.
    if (Read(key, error) != ReadResult::kFound) {
        return std::nullopt;
    }
    return key;
}

}  // namespace nimbix
