/*
 * Reads and replaces whole files with POSIX calls. ReadFile returns the full contents or none, and
 * tells a missing path apart from an unreadable one. ReplaceFile writes to a hidden temporary file
 * in the target's folder, then syncs, closes and renames it over the target. Afterwards it syncs
 * the folder so the rename itself is durable. On any failure the temporary file is removed and the
 * target is left as it was. FileDescriptor closes whatever descriptor is still open on every exit
 * path.
 */
#include "platform/linux/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace nimbix {

namespace {

// Owns one descriptor; Close hands it back early and marks it -1 so the destructor skips it.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (it can report a late write error).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Loops over short writes, for example 100 bytes written as 60 and then 40, and retries writes
// interrupted by a signal.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string ErrorText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

FileContent PosixFileSystem::ReadFile(const std::string& path) {
    FileContent result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // ENOTDIR arises when a path component is a regular file; like ENOENT it means no such
        // file exists.
        result.status = errno == ENOENT || errno == ENOTDIR ? FileContent::Status::kMissing
                                                            : FileContent::Status::kUnreadable;
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.status = FileContent::Status::kUnreadable;
            // Partial contents are dropped, so a failed read never looks like a short file.
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileContent::Status::kOk;
    return result;
}

bool PosixFileSystem::ReplaceFile(const std::string& path, std::string_view bytes,
                                  std::string& error) {
    const std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // The temporary file sits in the same folder so rename stays on one file system and is atomic.
    // Example: /a/b.conf uses /a/.b.conf.XXXXXX.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');

    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        error = ErrorText("cannot create a temporary file");
        return false;
    }
    temp.assign(name.data());

    // The new file keeps the permissions of the one it replaces; new files are private (0600).
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0) {
        ::fchmod(fd.get(), existing.st_mode & 07777);
    }

    bool ok = WriteAll(fd.get(), bytes);
    if (!ok) {
        error = ErrorText("write failed");
    } else if (::fsync(fd.get()) != 0) {
        ok = false;
        error = ErrorText("fsync failed");
    }
    // The close result is kept only when nothing failed earlier, so the first error text survives.
    if (!fd.Close() && ok) {
        ok = false;
        error = ErrorText("close failed");
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrorText("rename failed");
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: a failed folder sync does not change the result.
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return true;
}

}  // namespace nimbix
