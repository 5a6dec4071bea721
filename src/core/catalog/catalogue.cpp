/*
 * Fills the shared service table from the catalogue store and overlays the user's per-service
 * choices from the settings store. LoadCatalogue reads the catalogue once into catalogue_, builds
 * one table record, browser and button per valid "~name" section, then calls ApplyServiceSettings
 * and clicks the buttons of services marked to start. ApplyServiceSettings layers catalogue
 * defaults, then the user's values, and passes the result to the settings page and the bar;
 * SaveServiceSettings writes the table's choices back. Once loaded_ is set, ReadCatalogueValue
 * answers from the cached text.
 */
#include "catalog/catalogue.h"

#include <cctype>

#include "routing/wildcard_pattern.h"

namespace nimbix {

namespace {

std::string Digit(const char* key, int k) {
    return key + std::to_string(k);
}

}  // namespace

bool IsValidServiceName(std::string_view name) {
    // Example: "Mail_2" passes; "2Mail", "", "my-mail" and any name with a byte above 127 fail.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') ||
            static_cast<unsigned char>(c) > 127) {
            return false;
        }
    }
    return true;
}

Catalogue::Catalogue(ServiceTable& srv, IniStore& init, IniStore& regIni, WindowPort& window,
                     ServiceBar& bar, SettingsPageState& page, const Clock& clock,
                     ProgramState& state)
    : Srv(srv),
      Init(init),
      RegIni(regIni),
      window_(window),
      bar_(bar),
      page_(page),
      clock_(clock),
      state_(state) {}

std::string Catalogue::ReadCatalogueValue(std::string_view name, std::string_view key) const {
    // After loading, the catalogue as loaded answers (no file access on every navigation).
    if (loaded_) {
        return catalogue_.Find("~" + std::string(name), key).value_or("");
    }
    // Before loading, each call reads the catalogue store directly, using the same "~" section
    // naming.
    return Init.ReadString("~" + std::string(name), key, "");
}

void Catalogue::LoadCatalogue() {
    catalogue_ = Init.ReadAll();
    loaded_ = true;
    // A catalogue without Build/Version shows kDefaultBuildVersion in status panel 2.
    BuildVersion = catalogue_.Find("Build", "Version").value_or(kDefaultBuildVersion);
    window_.SetStatusText(2, BuildVersion);

    // The general browser's button, tab and browser are cleared and the count set to zero, so
    // records are refilled from index 0.
    Srv[kGeneralBrowserIndex].Button = ServiceButton{};
    Srv[kGeneralBrowserIndex].Tab = -1;
    Srv[kGeneralBrowserIndex].Browser = nullptr;
    Srv.SrvCount = 0;
    bar_.Dragging = false;

    for (const std::string& section : catalogue_.Sections()) {
        if (section.empty() || section.front() != '~') {
            continue;
        }
        const std::string name = section.substr(1);
        // Once the table holds kMaxServices records, each further section is reported in status
        // panel 1 and skipped.
        if (Srv.SrvCount >= kMaxServices) {
            window_.SetStatusText(1, "Service \"" + name + "\" skipped: the catalogue is full");
            continue;
        }
        bool duplicate = false;
        // Names are compared without ASCII case, so of "~Mail" and "~MAIL" only the first section
        // is kept.
        for (int k = 0; k < Srv.SrvCount && !duplicate; ++k) {
            duplicate = EqualsIgnoringAsciiCase(Srv[k].Name, name);
        }
        if (!IsValidServiceName(name) || duplicate) {
            window_.SetStatusText(
                1, "Service \"" + name + "\" skipped: " +
                       (duplicate ? "its name is used twice" : "its name is not a valid name"));
            continue;
        }
        const int i = Srv.SrvCount;
        TSrv& srv = Srv[i];
        auto value = [&](const std::string& key) {
            return catalogue_.Find(section, key).value_or("");
        };
        // The record is reset before filling so nothing from an earlier load survives; SubURL0..9
        // and ExtURL0..9 that are missing become empty.
        srv = TSrv{};
        srv.Name = name;
        srv.URL = value("URL");
        for (int k = 0; k < 10; ++k) {
            srv.SubURL[static_cast<std::size_t>(k)] = value(Digit("SubURL", k));
            srv.ExtURL[static_cast<std::size_t>(k)] = value(Digit("ExtURL", k));
        }
        srv.Caption = value("Caption");
        srv.Ico = value("Ico");
        srv.Browser = window_.CreateServiceBrowser(i, name, srv.Tab);
        // A null browser is allowed: the record is still kept and only the loading page is
        // skipped.
        if (srv.Browser != nullptr) {
            srv.Browser->Navigate("about:Loading " + srv.Caption + "...");
        }
        srv.Button.Exists = true;
        srv.Button.Visible = false;
        srv.Button.Caption = srv.Caption;
        srv.Button.Left = bar_.ButtonSlotLeft(i);
        srv.Button.Height = ServiceBar::kTemplateHeight;
        // The table covers this record from here on, so events can already see it.
        Srv.SrvCount = i + 1;
        bar_.SetButtonImage(i, true);
    }

    // The first unread-mail check.
    state_.MailCheckMark = clock_.Now() + std::chrono::seconds(5);
    bar_.TimerPanEnabled = true;
    window_.ProcessPendingEvents();
    // Passing false lets the user's stored values override the catalogue's Enable and Start.
    ApplyServiceSettings(false);
    // Buttons of services marked to start are clicked from the last record to the first, with
    // pending events processed before each click.
    for (int i = Srv.SrvCount - 1; i >= 0; --i) {
        if (Srv[i].Start) {
            window_.ProcessPendingEvents();
            bar_.BClick(i);
        }
    }
}

void Catalogue::ApplyServiceSettings(bool catalogueOnly) {
    for (int i = Srv.SrvCount - 1; i >= 0; --i) {
        TSrv& srv = Srv[i];
        const std::string section = "~" + srv.Name;
        srv.PosNum = i + 1;
        // Catalogue defaults: shown unless Enable is "false" in any case, started only when Start
        // is "true" in any case, and PosNum is the table position plus one.
        srv.Button.Visible = AsciiUpper(catalogue_.Find(section, "Enable").value_or("")) != "FALSE";
        srv.Start = AsciiUpper(catalogue_.Find(section, "Start").value_or("")) == "TRUE";
    }
    // The user's own settings, read in one pass over the file.
    const IniText user = RegIni.ReadAll();
    auto userInt = [&](const std::string& section, const char* key, int def) {
        std::optional<std::string> text = user.Find(section, key);
        return text ? ParseIniInteger(*text).value_or(def) : def;
    };
    for (int i = Srv.SrvCount - 1; i >= 0; --i) {
        TSrv& srv = Srv[i];
        const std::string section = "~" + srv.Name;
        // IgnoreURL0..9 come from the user's settings even when catalogueOnly is true; missing
        // keys become empty.
        for (int k = 0; k < 10; ++k) {
            srv.IgnoreURL[static_cast<std::size_t>(k)] =
                user.Find(section, Digit("IgnoreURL", k)).value_or("");
        }
    }
    if (!catalogueOnly) {
        for (int i = Srv.SrvCount - 1; i >= 0; --i) {
            TSrv& srv = Srv[i];
            const std::string section = "~" + srv.Name;
            srv.PosNum = userInt(section, "PosNum", srv.PosNum);
            // User values are integers where any nonzero means yes; a missing or unparsable key
            // keeps the catalogue default.
            srv.Button.Visible = userInt(section, "Enable", srv.Button.Visible ? 1 : 0) != 0;
            srv.Start = userInt(section, "Start", srv.Start ? 1 : 0) != 0;
        }
    }
    for (int i = Srv.SrvCount - 1; i >= 0; --i) {
        const std::string name = Srv[i].Name;
        page_.SetServiceShown(name, Srv[i].Button.Visible);
        page_.SetServiceStart(name, Srv[i].Start);
    }
    bar_.CompactButtonPositions();
}

void Catalogue::SaveServiceSettings() {
    // With no button visible the catalogue did not load: keep the stored choices.
    if (bar_.CountVisibleButtons() == 0) {
        return;
    }
    // The integers and "1"/"0" written here are the form ApplyServiceSettings reads back through
    // ParseIniInteger.
    RegIni.Edit([this](IniText& text) {
        for (int i = 0; i < Srv.SrvCount; ++i) {
            const std::string section = "~" + Srv[i].Name;
            text.Set(section, "PosNum", std::to_string(Srv[i].PosNum));
            text.Set(section, "Enable", Srv[i].Button.Visible ? "1" : "0");
            text.Set(section, "Start", Srv[i].Start ? "1" : "0");
        }
    });
}

void Catalogue::SetFullShowIco(bool full) {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        bar_.SetButtonImage(i, full);
        // HideOpPan runs once per service, and in the full style pending events are processed
        // after each button.
        HideOpPan();
        if (full) {
            window_.ProcessPendingEvents();
        }
    }
    page_.SetServiceShown("Settings", true);
    FitAccountPanel();
    // The style is stored under "FullShowIco" in kFormSection.
    RegIni.WriteBool(kFormSection, "FullShowIco", full);
}

}  // namespace nimbix
