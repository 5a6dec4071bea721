/*
 * Wraps the argument list so that index 0 always exists: an empty list gets an empty argument 0,
 * so ParamCount is never below zero. Each option test applies its own comparison, exact or ASCII
 * lower-cased and on the first argument or any of them, over indices 1 to ParamCount.
 */
#include "catalog/command_line.h"

#include "routing/wildcard_pattern.h"

namespace nimbix {

CommandLine::CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
    if (arguments_.empty()) {
        arguments_.emplace_back();
    }
}

CommandLine::CommandLine(int argc, const char* const* argv)
    : CommandLine(std::vector<std::string>(argv, argv + argc)) {}

int CommandLine::ParamCount() const {
    return static_cast<int>(arguments_.size()) - 1;
}

const std::string& CommandLine::Param(int index) const {
    // `at` throws std::out_of_range for an index outside 0..ParamCount.
    return arguments_.at(static_cast<std::size_t>(index));
}

int CommandLine::ParamIndex(std::string_view option) const {
    // Searching from the end makes the last occurrence win.
    for (int i = ParamCount(); i >= 1; --i) {
        if (AsciiLower(Param(i)) == option) {
            return i;
        }
    }
    return -1;
}

bool CommandLine::HasUpdateComplete() const {
    for (int i = 1; i <= ParamCount(); ++i) {
        if (Param(i) == "/UpdateComplete") {
            return true;
        }
    }
    return false;
}

std::optional<CommandLineAccount> CommandLine::UserAccount() const {
    const int j = ParamIndex("/user");
    // Two values must follow: with j = 2, ParamCount must be at least 4, so "/user a" alone gives
    // no account.
    if (j < 0 || ParamCount() < j + 2) {
        return std::nullopt;
    }
    return CommandLineAccount{Param(j + 1), Param(j + 2)};
}

bool CommandLine::HasSilence() const {
    return ParamIndex("/silence") >= 0;
}

bool CommandLine::HasNoDebug() const {
    return ParamCount() >= 1 && AsciiLower(Param(1)) == "/nodebug";
}

bool CommandLine::HasHideToTray() const {
    return ParamCount() >= 1 && Param(1) == "/HideToTray";
}

bool CommandLine::HasNoUpdate() const {
    return ParamCount() == 1 && Param(1) == "/noupdate";
}

bool IsDeveloperMode(const CommandLine& commandLine, std::string_view runningExecutable,
                     std::string_view developerExecutable) {
    // An empty developer path turns the mode off even when the running path is empty too.
    return !developerExecutable.empty() && runningExecutable == developerExecutable &&
           !commandLine.HasNoDebug();
}

}  // namespace nimbix
