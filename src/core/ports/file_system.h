// Whole-file access for the settings stores.
#pragma once

#include <string>
#include <string_view>

namespace nimbix {

struct FileContent {
    enum class Status { kOk, kMissing, kUnreadable };
    Status status = Status::kMissing;
    std::string bytes;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual FileContent ReadFile(const std::string& path) = 0;

    // Replaces the whole file so that, whatever happens meanwhile (a crash, a kill, a full disk),
    // the file afterwards holds either its old content or `bytes`, never a mix; when it returns
    // true the new content is on disk. On false, `error` says why.
    virtual bool ReplaceFile(const std::string& path, std::string_view bytes,
                             std::string& error) = 0;
};

}  // namespace nimbix
