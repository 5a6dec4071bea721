// The program's start sequence: pending update, single instance, browser feature values, the
// title, the two windows, the event loop, the clean-up.
#pragma once

#include <string_view>

namespace nimbix {

// `releasePublicKeyHex`: the key release files must be signed with (empty: updates stay off).
int RunProgram(int argc, char** argv, std::string_view releasePublicKeyHex);

}  // namespace nimbix
