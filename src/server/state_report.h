// The state report the program posts to the settings page, read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbix::server {

struct ReportedService {
    std::string name;
    std::string caption;
    bool start = false;
    bool enabled = false;
};

struct StateReportData {
    std::string language;
    std::string languageId;
    bool autoStart = false;
    std::vector<ReportedService> services;
};

// Reads "&key=value" pairs (values arrive unencoded; a trailing zero byte is ignored).
// Nothing when the text holds no "Srv_Count".
bool ParseStateReport(std::string_view body, StateReportData& report);

}  // namespace nimbix::server
