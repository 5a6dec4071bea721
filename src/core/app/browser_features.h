// The per-program browser feature values written at every start, and the web engine settings
// that follow from those that have a counterpart in this engine.
#pragma once

#include <string>

#include "ports/registry.h"

namespace nimbix {

inline constexpr const char* kFeatureControlPath =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";

// Writes the ten feature values, named after the running executable's file name.
void SetBrowserFeatureKeys(Registry& registry, const std::string& executableFileName);

struct EngineSettings {
    bool gpuRendering = true;                  // accelerated canvas and WebGL
    bool allowInsecureContent = false;         // mixed content is blocked, not run silently
    bool localContentCanAccessRemote = false;  // local pages stay locked down
};

// The engine settings from the feature values stored for this executable (defaults for values
// that are missing or unreadable).
EngineSettings ReadEngineSettings(const Registry& registry, const std::string& executableFileName);

}  // namespace nimbix
