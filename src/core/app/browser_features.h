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

// The user's own engine options, where the Internet Options of the original engine keep them.
inline constexpr const char* kBrowserMainPath = "Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr const char* kInternetZonePath =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\3";

struct EngineSettings {
    bool gpuRendering = true;                  // accelerated canvas and WebGL
    bool allowInsecureContent = false;         // mixed content is blocked, not run silently
    bool localContentCanAccessRemote = false;  // local pages stay locked down
    bool autoLoadImages = true;                // "Display Inline Images" = "yes"
    bool javascriptEnabled = true;             // Internet zone "1400" (scripting) = 0
};

// Stores the user's engine options (the engine settings dialog).
void WriteEngineOptions(Registry& registry, bool autoLoadImages, bool javascriptEnabled);

// The engine settings from the feature values stored for this executable (defaults for values
// that are missing or unreadable).
EngineSettings ReadEngineSettings(const Registry& registry, const std::string& executableFileName);

}  // namespace nimbix
