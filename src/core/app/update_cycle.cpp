/*
 * Works out and carries out the start-up step of self-update from three facts: whether
 * "NewVersion" sits in the program's folder, whether the running executable is that file, and
 * whether "/UpdateComplete" is among the arguments. DecidePendingUpdate only fills an
 * UpdateDecision and touches nothing. ApplyPendingUpdate asks ProcessOps whether the file exists,
 * takes the decision and performs it through ProcessOps, so every file and process effect goes
 * through that one interface. A true result tells the caller to end the process at once.
 */
#include "app/update_cycle.h"

#include <algorithm>

namespace nimbix {

namespace {

// With a 500 ms wait between each pair of tries, eleven delete tries span about five seconds (10 ×
// 500 ms) before the start goes on.
constexpr int kDeleteAttempts = 11;
// A failing copy try costs 1000 ms (a wait before and a wait after it), so twenty failures take
// about 21 seconds including the first release wait.
constexpr int kCopyAttempts = 20;
constexpr int kRetryWaitMs = 500;
constexpr int kReleaseWaitMs = 1000;

std::string Join(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

}  // namespace

std::string ProgramFolderOf(const std::string& executablePath) {
    // Only '/' counts as a separator: "/opt/app/Nimbix" gives "/opt/app", "/Nimbix" gives "/", and
    // "Nimbix" gives ".".
    const std::size_t slash = executablePath.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : executablePath.substr(0, slash);
}

std::string ParameterText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += " " + argument;
    }
    return text;
}

UpdateDecision DecidePendingUpdate(const std::string& selfPath,
                                   const std::vector<std::string>& arguments,
                                   bool newVersionExists) {
    const std::string folder = ProgramFolderOf(selfPath);
    const std::string newVersion = Join(folder, kNewVersionName);
    UpdateDecision decision;
    if (!newVersionExists) {
        return decision;
    }
    // A different executable finds the new version: handing over or finishing depends only on an
    // exact, case-sensitive "/UpdateComplete" among the arguments.
    if (selfPath != newVersion) {
        const bool complete =
            std::find(arguments.begin(), arguments.end(), kUpdateCompleteOption) != arguments.end();
        if (!complete) {
            decision.state = UpdateState::kHandOver;
            decision.program = newVersion;
            decision.arguments = arguments;
        } else {
            decision.state = UpdateState::kFinish;
        }
        return decision;
    }
    // Running as the new version: the first argument is not passed on.
    decision.state = UpdateState::kInstall;
    decision.program = Join(folder, kInstalledProgramName);
    decision.arguments.push_back(kUpdateCompleteOption);
    // Example: arguments {"/a", "/b"} become {"/UpdateComplete", "/b"} for the installed program.
    if (arguments.size() > 1) {
        decision.arguments.insert(decision.arguments.end(), arguments.begin() + 1, arguments.end());
    }
    return decision;
}

bool ApplyPendingUpdate(const std::string& selfPath, const std::vector<std::string>& arguments,
                        ProcessOps& ops) {
    const std::string folder = ProgramFolderOf(selfPath);
    const std::string newVersion = Join(folder, kNewVersionName);
    const UpdateDecision decision =
        DecidePendingUpdate(selfPath, arguments, ops.FileExists(newVersion));
    switch (decision.state) {
        case UpdateState::kNormal:
            return false;
        case UpdateState::kHandOver:
            ops.StartProcess(decision.program, decision.arguments);
            return true;
        case UpdateState::kFinish:
            // Whether or not it finally goes, the start continues; a later start retries.
            for (int attempt = 1; attempt <= kDeleteAttempts; ++attempt) {
                if (ops.DeleteFile(newVersion)) {
                    break;
                }
                if (attempt < kDeleteAttempts) {
                    ops.Sleep(kRetryWaitMs);
                }
            }
            return false;
        case UpdateState::kInstall:
            // Let the process that started us end and release the installed program.
            ops.Sleep(kReleaseWaitMs);
            // Each try waits 500 ms first and another 500 ms only after a failure; when all twenty
            // fail, the installed program is still started from whatever file is in place.
            for (int attempt = 1; attempt <= kCopyAttempts; ++attempt) {
                ops.Sleep(kRetryWaitMs);
                if (ops.CopyFile(newVersion, decision.program)) {
                    break;
                }
                ops.Sleep(kRetryWaitMs);
            }
            ops.StartProcess(decision.program, decision.arguments);
            return true;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

}  // namespace nimbix
