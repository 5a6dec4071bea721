#pragma once

#include <string>

namespace nimbix {

// Overwrites the string's bytes (in a way the optimiser cannot drop) and empties it; for buffers
// that held a plain password.
void SecureWipe(std::string& secret) noexcept;

}  // namespace nimbix
