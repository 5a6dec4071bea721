// The start-up side of self-update: finish, or hand over to, the installation of a downloaded
// new version, across three processes:
//   the running program starts "NewVersion" and ends; "NewVersion" copies itself over "Nimbix"
//   and starts it with "/UpdateComplete"; "Nimbix" deletes "NewVersion" and starts normally.
#pragma once

#include <string>
#include <vector>

#include "ports/process_ops.h"

namespace nimbix {

inline constexpr const char* kInstalledProgramName = "Nimbix";
inline constexpr const char* kNewVersionName = "NewVersion";
inline constexpr const char* kUpdateCompleteOption = "/UpdateComplete";

enum class UpdateState {
    kNormal,    // no new version: normal start
    kHandOver,  // new version beside us, no completion option: start it and end
    kInstall,   // running as the new version: copy over the installed program, start it, end
    kFinish,    // completion option present: delete the new version, normal start
};

struct UpdateDecision {
    UpdateState state = UpdateState::kNormal;
    std::string program;                 // the program to start (hand-over and install)
    std::vector<std::string> arguments;  // its arguments
};

// The folder of a path without a trailing separator.
std::string ProgramFolderOf(const std::string& executablePath);

// Decides the state from the existence of the new version, the running path and the options.
// `arguments` excludes argument 0.
UpdateDecision DecidePendingUpdate(const std::string& selfPath,
                                   const std::vector<std::string>& arguments,
                                   bool newVersionExists);

// The arguments as one text, each preceded by one space and unquoted: how the hand-over used to
// pass them. Arguments are passed as a list; this text is for messages and tests.
std::string ParameterText(const std::vector<std::string>& arguments);

// Runs the state's actions. Returns true when this process handed over and must end now.
bool ApplyPendingUpdate(const std::string& selfPath, const std::vector<std::string>& arguments,
                        ProcessOps& ops);

}  // namespace nimbix
