// The option tests on any argument list (arguments separated by zero bytes).
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/command_line.h"

// Each zero byte ends one argument. n zero bytes give n + 1 arguments, empty ones included, so
// args.front() always exists.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);

    const nimbix::CommandLine commandLine(args);
    const int user = commandLine.ParamIndex("/user");
    // ParamIndex must be -1 or between 1 and ParamCount; 0 or any other value aborts.
    if (user < -1 || user > commandLine.ParamCount() || user == 0) {
        std::abort();
    }
    const auto account = commandLine.UserAccount();
    // An account must exist exactly when "/user" was found and ParamCount reaches user + 2; for
    // example, user 1 with ParamCount 3.
    if (account.has_value() != (user > 0 && user + 2 <= commandLine.ParamCount())) {
        std::abort();
    }
    (void)commandLine.HasUpdateComplete();
    (void)commandLine.HasSilence();
    (void)commandLine.HasHideToTray();
    (void)commandLine.HasNoUpdate();
    (void)nimbix::IsDeveloperMode(commandLine, args.front(), "/opt/nimbix/Nimbix");
    return 0;
}
