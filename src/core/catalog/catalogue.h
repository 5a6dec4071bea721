// Loading the service catalogue into the table, the user's per-service settings, and the bar's
// button style.
#pragma once

#include <string>
#include <string_view>

#include "app/program_state.h"
#include "app/service_bar.h"
#include "catalog/ini_store.h"
#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/window.h"
#include "routing/settings_page_state.h"

namespace nimbix {

inline constexpr const char* kDefaultBuildVersion = "ver. ?";
inline constexpr const char* kFormSection = "NimbixForm";

// A service name must be able to name its page, browser and button: letters, digits and "_",
// not beginning with a digit.
bool IsValidServiceName(std::string_view name);

class Catalogue {
  public:
    Catalogue(ServiceTable& Srv, IniStore& Init, IniStore& RegIni, WindowPort& window,
              ServiceBar& bar, SettingsPageState& page, const Clock& clock, ProgramState& state);

    // The catalogue's value of `key` in section "~" + name, or the empty text.
    std::string ReadCatalogueValue(std::string_view name, std::string_view key) const;
    void LoadCatalogue();
    void ApplyServiceSettings(bool catalogueOnly);
    void SaveServiceSettings();
    void SetFullShowIco(bool full);

    std::string BuildVersion = kDefaultBuildVersion;

    // Work of other subsystems that changing the button style triggers.
    std::function<void()> HideOpPan = [] {};
    std::function<void()> FitAccountPanel = [] {};

  private:
    ServiceTable& Srv;
    IniStore& Init;
    IniStore& RegIni;
    WindowPort& window_;
    ServiceBar& bar_;
    SettingsPageState& page_;
    const Clock& clock_;
    ProgramState& state_;
    IniText catalogue_;  // the catalogue file as loaded
    bool loaded_ = false;
};

}  // namespace nimbix
