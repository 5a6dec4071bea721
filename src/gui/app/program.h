// The program's start sequence: pending update, single instance, browser feature values, the
// title, the two windows, the event loop, the clean-up.
#pragma once

namespace nimbix {

int RunProgram(int argc, char** argv);

}  // namespace nimbix
