// Browser optimisation: the registry-editor text of settings tuned for the provider's services,
// written beside the program and imported into the registry store; and the engine settings
// dialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalog/ini_store.h"
#include "ports/file_system.h"
#include "ports/registry.h"
#include "ports/window.h"

namespace nimbix {

extern const std::string_view kRegistryFileTemplate;     // "Google+IE.reg"
extern const std::string_view kRegistryFileTemplateIE9;  // "Google+IE9.reg"

inline constexpr const char* kRegistryFileName = "Google+IE.reg";
inline constexpr const char* kRegistryFileNameIE9 = "Google+IE9.reg";
inline constexpr const char* kOptimizedMarkerSection = "IE";
inline constexpr const char* kOptimizedMarkerKey = "IEOptimizedData";
inline constexpr const char* kOptimizedMarkerDone = "Valid date Google+IE.reg 2011-04-15";
inline constexpr const char* kOptimizedMarkerFailed = "not validate";

// True when the machine's "Software\Microsoft\Internet Explorer" value "Version" begins with 9.
bool IsIE9(const Registry& registry);

// The registry-editor text for that engine generation: the provider's domain as the zone-map key
// and the feature values named after the executable's file name (as it is in the emulation key,
// lower case in the others).
std::string OptimizationRegistryText(bool ie9, const std::string& providerDomain,
                                     const std::string& executableFileName);

class BrowserOptimisation {
  public:
    BrowserOptimisation(Registry& registry, FileSystem& fileSystem, IniStore& RegIni,
                        WindowPort& window, std::string providerDomain, std::string folder,
                        std::string executableFileName);

    // Writes and imports the text; `sender`: started by the user (shows the balloon).
    void acOptimizedIEExecute(bool sender);
    // Opens the engine settings dialog.
    void acIESettingExecute();

    std::function<void()> ShowEngineSettings = [] {};

  private:
    Registry& registry_;
    FileSystem& fileSystem_;
    IniStore& RegIni_;
    WindowPort& window_;
    const std::string providerDomain_;
    const std::string folder_;
    const std::string executableFileName_;
};

}  // namespace nimbix
