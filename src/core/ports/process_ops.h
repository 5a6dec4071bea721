// Process and file operations of the start-up's update cycle.
#pragma once

#include <string>
#include <vector>

namespace nimbix {

class ProcessOps {
  public:
    virtual ~ProcessOps() = default;

    virtual bool FileExists(const std::string& path) = 0;
    // True when the file is gone afterwards.
    virtual bool DeleteFile(const std::string& path) = 0;
    // Overwrites `target` with a copy of `source` (an executable stays executable). The copy is
    // written beside the target and renamed into place, so the target is never half written.
    virtual bool CopyFile(const std::string& source, const std::string& target) = 0;
    // Gives `from` the name `to`, replacing a file of that name. False when it cannot.
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    virtual void Sleep(int milliseconds) = 0;
    // Starts the program as a new, independent process with these arguments; not waited for.
    virtual void StartProcess(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // The same, with `folder` as the new process's working folder.
    virtual void StartProcessIn(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& folder) = 0;
};

}  // namespace nimbix
