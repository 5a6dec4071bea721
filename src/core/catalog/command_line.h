// The program's command-line options. Argument 0 is the executable's path; each option has its
// own comparison rule, kept here in one place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbix {

struct CommandLineAccount {
    std::string email;
    std::string password;
};

class CommandLine {
  public:
    explicit CommandLine(std::vector<std::string> arguments);
    CommandLine(int argc, const char* const* argv);

    // Number of arguments after the executable's path.
    int ParamCount() const;
    const std::string& Param(int index) const;

    // Index of the last argument whose ASCII lower-case form equals `option` (given in lower
    // case), or -1.
    int ParamIndex(std::string_view option) const;

    // "/UpdateComplete": exact, any argument.
    bool HasUpdateComplete() const;
    // "/user" e-mail password: lower-cased, last occurrence, with two arguments after it.
    std::optional<CommandLineAccount> UserAccount() const;
    // "/silence": lower-cased, any argument.
    bool HasSilence() const;
    // "/nodebug": lower-cased, first argument only.
    bool HasNoDebug() const;
    // "/HideToTray": exact, first argument only.
    bool HasHideToTray() const;
    // "/noupdate": exact, and the one and only argument.
    bool HasNoUpdate() const;

  private:
    std::vector<std::string> arguments_;
};

// Developer mode: the running executable is the developer project's executable (exact path
// comparison) and "/nodebug" does not switch it off. An empty developer path means no project.
bool IsDeveloperMode(const CommandLine& commandLine, std::string_view runningExecutable,
                     std::string_view developerExecutable);

}  // namespace nimbix
