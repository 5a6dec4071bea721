// Where the running program and its stores are.
#pragma once

#include <string>

namespace nimbix {

struct CorePaths {
    std::string executable;  // full path of the running executable
    std::string dataFolder;  // where the stores live: the program folder, or the user's folder
};

}  // namespace nimbix
