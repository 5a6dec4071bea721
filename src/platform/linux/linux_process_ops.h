#pragma once

#include "ports/process_ops.h"

namespace nimbix {

class LinuxProcessOps : public ProcessOps {
  public:
    bool FileExists(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool CopyFile(const std::string& source, const std::string& target) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    void Sleep(int milliseconds) override;
    // Starts the program in a session of its own, so it lives on when this process ends.
    void StartProcess(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    void StartProcessIn(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder) override;
};

}  // namespace nimbix
