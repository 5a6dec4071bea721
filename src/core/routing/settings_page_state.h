// The state the settings page controls: which services have a button on the bar, which open at
// start, and whether the program starts with the desktop session. Changes are mirrored into the
// settings page (the last catalogue entry's document) by showing and hiding its elements.
#pragma once

#include <string>
#include <string_view>

#include "app/service_bar.h"
#include "catalog/service_table.h"
#include "ports/autostart.h"

namespace nimbix {

inline constexpr const char* kHideToTrayOption = "/HideToTray";

class SettingsPageState {
  public:
    SettingsPageState(ServiceTable& Srv, ServiceBar& bar, Autostart& autostart,
                      std::string executablePath);

    void SetPageElementShown(const std::string& id, bool shown);
    void SetServiceShown(std::string_view name, bool shown);
    void SetServiceStart(std::string_view name, bool start);
    void ShowAllServices();
    void HideAllServices();
    bool IsAutoStartOn() const;
    void SetAutoStart(bool on);
    // The state report: language, service count, auto-start and every service's name, caption,
    // start flag and visibility, values unencoded, booleans as "-1"/"0".
    std::string StateReport() const;
    // Posts the report (its bytes and one zero byte) to the address through the browser.
    void PostStateReport(const std::string& address, Browser& browser) const;

  private:
    ServiceTable& Srv;
    ServiceBar& bar_;
    Autostart& autostart_;
    std::string executablePath_;
};

}  // namespace nimbix
