// Process operations over a set of existing files, with scripted failures and a log of calls.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ports/process_ops.h"

namespace nimbix::testing {

// Each operation appends a text line to log ("delete p", "copy a b", "rename a b", "start p
// [arg]..."), which Count matches by prefix.
class FakeProcessOps : public ProcessOps {
  public:
    std::set<std::string> files;
    // A failing call still logs itself, then decrements this; e.g. 2 makes the first two deletes
    // return false and the third succeed.
    int failDeletes = 0;  // this many deletes fail before one succeeds
    // The same countdown for CopyFile; a failed copy leaves files unchanged.
    int failCopies = 0;
    std::vector<std::string> log;
    int sleptMs = 0;
    std::function<void()> onSleep;  // what happens meanwhile (another process's work)

    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    bool DeleteFile(const std::string& path) override {
        log.push_back("delete " + path);
        if (failDeletes > 0) {
            --failDeletes;
            return false;
        }
        // Deleting an absent path still succeeds.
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
    // Fails only when the source is absent; an existing target just stays in the set.
    bool RenameFile(const std::string& from, const std::string& to) override {
        log.push_back("rename " + from + " " + to);
        if (files.erase(from) == 0) {
            return false;
        }
        files.insert(to);
        return true;
    }
    // No time passes, it is only summed; onSleep lets a test change files between retries.
    void Sleep(int milliseconds) override {
        sleptMs += milliseconds;
        if (onSleep) {
            onSleep();
        }
    }
    // Logs as StartProcess does, then extends that same line to "start p [a] in folder".
    void StartProcessIn(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder) override {
        StartProcess(program, arguments);
        log.back() += " in " + folder;
    }
    void StartProcess(const std::string& program,
                      const std::vector<std::string>& arguments) override {
        std::string line = "start " + program;
        for (const std::string& a : arguments) {
            line += " [" + a + "]";
        }
        log.push_back(line);
    }

    // Counts log lines beginning with prefix; e.g. Count("delete ") after two failed deletes and
    // one success is 3.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

}  // namespace nimbix::testing
