/*
 * Keeps service visibility, start flags and auto-start in the ServiceTable, and mirrors each
 * change into the settings page by toggling paired on_/off_ elements. PosNum carries both state
 * and order: a positive value is the button's slot on the bar, while a negative one hides the
 * button but remembers its slot. SetServiceShown and SetServiceStart call each other only in
 * directions that end: hiding clears the start flag, and starting shows the service.
 * SetServiceStart may also switch auto-start on.
 */
#include "routing/settings_page_state.h"

#include <cstdlib>

#include "catalog/ini_text.h"
#include "routing/system_language.h"
#include "routing/wildcard_pattern.h"

namespace nimbix {

SettingsPageState::SettingsPageState(ServiceTable& srv, ServiceBar& bar, Autostart& autostart,
                                     std::string executablePath)
    : Srv(srv), bar_(bar), autostart_(autostart), executablePath_(std::move(executablePath)) {}

// With an empty catalogue or no browser in the last entry, nothing happens.
void SettingsPageState::SetPageElementShown(const std::string& id, bool shown) {
    if (Srv.SrvCount == 0) {
        return;
    }
    Browser* page = Srv[Srv.SrvCount - 1].Browser;
    if (page != nullptr) {
        page->SetElementDisplay(id, shown);
    }
}

// Each call forces the SETTINGS entry's PosNum past every other slot, so it orders after all other
// buttons.
void SettingsPageState::SetServiceShown(std::string_view name, bool shown) {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        TSrv& srv = Srv[i];
        if (AsciiUpper(srv.Name) == "SETTINGS") {
            srv.PosNum = Srv.SrvCount + 1;
        }
        // Names are compared case-insensitively. The page elements are updated even when
        // visibility does not change.
        if (!EqualsIgnoringAsciiCase(srv.Name, name)) {
            continue;
        }
        const std::string n = std::to_string(i);
        SetPageElementShown("on_" + n, shown);
        SetPageElementShown("off_" + n, !shown);
        if (srv.Button.Visible == shown) {
            continue;
        }
        srv.Button.Visible = shown;
        // Showing reopens the remembered slot. With PosNum -3, every entry at 3 or above moves up
        // one (3→4, 4→5) and this service takes 3; its own negative value is untouched by the
        // shift.
        if (shown) {
            const int slot = std::abs(srv.PosNum);
            for (int k = 0; k < Srv.SrvCount; ++k) {
                if (Srv[k].PosNum >= slot) {
                    ++Srv[k].PosNum;
                }
            }
            srv.PosNum = slot;
            srv.Button.Left = bar_.ButtonSlotLeft(slot);
        } else {
            // Hiding only flips the sign, keeping the slot for a later show.
            srv.PosNum = -std::abs(srv.PosNum);
        }
    }
    bar_.CompactButtonPositions();
    // Hiding also clears the start flag. SetServiceStart(false) does not call back into
    // SetServiceShown, so there is no loop.
    if (!shown) {
        SetServiceStart(name, false);
    }
}

void SettingsPageState::SetServiceStart(std::string_view name, bool start) {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        if (EqualsIgnoringAsciiCase(Srv[i].Name, name)) {
            const std::string n = std::to_string(i);
            SetPageElementShown("st_on_" + n, start);
            SetPageElementShown("st_off_" + n, !start);
            Srv[i].Start = start;
        }
    }
    bool anyStart = false;
    // The last entry, the settings page, is left out of the check; with fewer than two entries the
    // loop does not run.
    for (int i = 0; i <= Srv.SrvCount - 2; ++i) {
        anyStart = anyStart || Srv[i].Start;
    }
    // Starting a service also gives it a button. Auto-start is only ever switched on here, never
    // off.
    if (start) {
        SetServiceShown(name, true);
    }
    if (anyStart) {
        SetAutoStart(true);
    }
}

void SettingsPageState::ShowAllServices() {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        // Slots are reset to catalogue order before each show, so a hidden service reopens at i+1.
        Srv[i].PosNum = i + 1;
        SetServiceShown(Srv[i].Name, true);
        // The bar glides the button into its slot from the middle.
        Srv[i].Button.Left = bar_.BarWidth() / 2;
    }
}

void SettingsPageState::HideAllServices() {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        const std::string name = Srv[i].Name;
        const std::string upper = AsciiUpper(name);
        // GMAIL and SETTINGS, in any letter case, keep their buttons in catalogue order; every
        // other service is hidden and loses its start flag.
        if (upper == "GMAIL" || upper == "SETTINGS") {
            Srv[i].PosNum = i + 1;
            SetServiceShown(name, true);
        } else {
            Srv[i].PosNum = -(i + 1);
            SetServiceShown(name, false);
            SetServiceStart(name, false);
        }
    }
    bar_.CompactButtonPositions();
}

std::string SettingsPageState::StateReport() const {
    const LanguageInfo language = SystemLanguage();
    // Booleans are reported as "-1" for true and "0" for false; langID is printed in decimal.
    auto flag = [](bool b) { return b ? "-1" : "0"; };
    std::string report = "&lang=" + language.name;
    report += "&langID=" + std::to_string(language.id);
    report += "&Srv_Count=" + std::to_string(Srv.SrvCount);
    report += std::string("&AutoStart=") + flag(IsAutoStartOn());
    for (int i = 0; i < Srv.SrvCount; ++i) {
        const std::string n = std::to_string(i);
        // Names and captions are appended exactly as stored, without percent-encoding.
        report += "&Name_" + n + "=" + Srv[i].Name;
        report += "&Caption_" + n + "=" + Srv[i].Caption;
        report += "&Start_" + n + "=" + flag(Srv[i].Start);
        report += "&Enable_" + n + "=" + flag(Srv[i].Button.Visible);
    }
    return report;
}

void SettingsPageState::PostStateReport(const std::string& address, Browser& browser) const {
    std::string body = StateReport();
    // The body ends with one zero byte after the report text.
    body.push_back('\0');
    browser.NavigatePost(address, body, "Content-Type: application/x-www-form-urlencoded\r\n");
}

// Any autostart entry that can be read counts as on, whatever it contains.
bool SettingsPageState::IsAutoStartOn() const {
    return autostart_.Read().has_value();
}

void SettingsPageState::SetAutoStart(bool on) {
    // Nothing happens when the requested state is already in place, so the page elements are not
    // touched either.
    if (on == IsAutoStartOn()) {
        return;
    }
    if (on) {
        autostart_.Write(executablePath_, kHideToTrayOption);
    } else {
        autostart_.Remove();
    }
    SetPageElementShown("on_AutoStart", on);
    SetPageElementShown("off_AutoStart", !on);
    // Switching off clears every start flag except the last entry's, which is set, so the settings
    // page is still the one opened at start.
    if (!on) {
        for (int i = 0; i <= Srv.SrvCount - 2; ++i) {
            const std::string n = std::to_string(i);
            SetPageElementShown("st_on_" + n, false);
            SetPageElementShown("st_off_" + n, true);
            Srv[i].Start = false;
        }
        if (Srv.SrvCount > 0) {
            const std::string n = std::to_string(Srv.SrvCount - 1);
            SetPageElementShown("st_on_" + n, true);
            SetPageElementShown("st_off_" + n, false);
            Srv[Srv.SrvCount - 1].Start = true;
        }
    }
}

}  // namespace nimbix
