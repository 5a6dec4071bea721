#pragma once

namespace nimbix {

// Registers the compiled-in resources (icons) of the static shell library; call once before
// the first window.
void InitResources();

}  // namespace nimbix
