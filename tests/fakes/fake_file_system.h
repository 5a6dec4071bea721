// In-memory FileSystem: files by path, with switches for the failures the stores must survive.
#pragma once

#include <map>
#include <set>
#include <string>

#include "ports/file_system.h"

namespace nimbix::testing {

class FakeFileSystem : public FileSystem {
  public:
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;  // paths whose reads fail although the file is there
    bool failWrites = false;
    std::set<std::string> readOnly;  // paths whose writes fail
    int writes = 0;

    FileContent ReadFile(const std::string& path) override {
        if (unreadable.count(path) != 0) {
            return {FileContent::Status::kUnreadable, {}};
        }
        auto it = files.find(path);
        if (it == files.end()) {
            return {FileContent::Status::kMissing, {}};
        }
        return {FileContent::Status::kOk, it->second};
    }

    bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) override {
        if (failWrites || readOnly.count(path) != 0) {
            error = "disk full";
            return false;
        }
        ++writes;
        files[path] = std::string(bytes);
        return true;
    }
};

}  // namespace nimbix::testing
