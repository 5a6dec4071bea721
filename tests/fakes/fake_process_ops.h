// Process operations over a set of existing files, with scripted failures and a log of calls.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ports/process_ops.h"

namespace nimbix::testing {

class FakeProcessOps : public ProcessOps {
  public:
    std::set<std::string> files;
    int failDeletes = 0;  // this many deletes fail before one succeeds
    int failCopies = 0;
    std::vector<std::string> log;
    int sleptMs = 0;

    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    bool DeleteFile(const std::string& path) override {
        log.push_back("delete " + path);
        if (failDeletes > 0) {
            --failDeletes;
            return false;
        }
        files.erase(path);
        return true;
    }
    bool CopyFile(const std::string& source, const std::string& target) override {
        log.push_back("copy " + source + " " + target);
        if (failCopies > 0) {
            --failCopies;
            return false;
        }
        files.insert(target);
        return true;
    }
    void Sleep(int milliseconds) override { sleptMs += milliseconds; }
    void StartProcess(const std::string& program,
                      const std::vector<std::string>& arguments) override {
        std::string line = "start " + program;
        for (const std::string& a : arguments) {
            line += " [" + a + "]";
        }
        log.push_back(line);
    }

    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

}  // namespace nimbix::testing
