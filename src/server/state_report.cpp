/*
 * Splits the posted body on "&" and "=" into a key-to-value map without any percent-decoding. It
 * then reads Srv_Count and, for each index below it, the Name_, Caption_, Start_ and Enable_
 * fields.
 */
#include "server/state_report.h"

#include <map>
#include <string>

namespace nimbix::server {

bool ParseStateReport(std::string_view body, StateReportData& report) {
    // A single trailing zero byte is dropped before splitting.
    if (!body.empty() && body.back() == '\0') {
        body.remove_suffix(1);
    }
    std::map<std::string, std::string, std::less<>> fields;
    std::size_t pos = 0;
    // Using "<=" also reads the last piece. Pieces without "=" are skipped, and emplace keeps the
    // first value of a repeated key: "a=1&&a=2" gives a=1.
    while (pos <= body.size()) {
        std::size_t amp = body.find('&', pos);
        if (amp == std::string_view::npos) {
            amp = body.size();
        }
        const std::string_view pair = body.substr(pos, amp - pos);
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            fields.emplace(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    auto it = fields.find("Srv_Count");
    if (it == fields.end()) {
        return false;
    }
    int count = 0;
    try {
        count = std::stoi(it->second);
    } catch (...) {
        return false;
    }
    // Counts from 0 to 101 are accepted. On any earlier return, `report` is left untouched.
    if (count < 0 || count > 101) {
        return false;
    }
    auto get = [&fields](const std::string& key) {
        auto f = fields.find(key);
        return f == fields.end() ? std::string() : f->second;
    };
    report.language = get("lang");
    report.languageId = get("langID");
    // Only "-1" means true; a missing field reads as empty and so as false.
    report.autoStart = get("AutoStart") == "-1";
    report.services.clear();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        report.services.push_back(ReportedService{get("Name_" + n), get("Caption_" + n),
                                                  get("Start_" + n) == "-1",
                                                  get("Enable_" + n) == "-1"});
    }
    return true;
}

}  // namespace nimbix::server
