// The settings page: the program's state as posted, with controls that send "#nx-cmd="
// commands (as the document title) and the element ids the program shows and hides.
#pragma once

#include <string>

#include "server/state_report.h"

namespace nimbix::server {

inline constexpr const char* kSettingsTitle = "Nimbix Settings";

std::string RenderSettingsPage(const StateReportData& report);
// Shown when the page is opened without a report (not from Nimbix).
std::string RenderSettingsWelcome();

std::string HtmlEscape(const std::string& text);

}  // namespace nimbix::server
