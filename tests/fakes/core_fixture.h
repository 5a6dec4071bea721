// The logic objects of the main window wired to fakes, as the Qt main window wires them to the
// real platform: for tests of the catalogue, the bar, the window life and the start sequence.
#pragma once

#include "app/program_state.h"
#include "app/service_bar.h"
#include "catalog/builtin_catalogue.h"
#include "catalog/catalogue.h"
#include "catalog/ini_store.h"
#include "fake_autostart.h"
#include "fake_clock.h"
#include "fake_file_system.h"
#include "fake_window.h"
#include "routing/settings_page_state.h"

namespace nimbix::testing {

struct CoreFixture {
    static constexpr const char* kCatalogueFile = "/opt/nimbix/tmp.ini";
    static constexpr const char* kSettingsFile = "/opt/nimbix/setting.ini";
    static constexpr const char* kExecutable = "/opt/nimbix/Nimbix";

    FakeFileSystem fs;
    FakeWindow window;
    FakeClock clock;
    FakeAutostart autostart;
    ProgramState state;
    HostSettings hosts;
    IniStore Init{fs, kCatalogueFile};
    IniStore RegIni{fs, kSettingsFile};
    ServiceTable Srv;
    ServiceBar bar{Srv, window};
    SettingsPageState page{Srv, bar, autostart, kExecutable};
    Catalogue catalogue{Srv, Init, RegIni, window, bar, page, clock, state};

    void WriteBuiltinCatalogue() { fs.files[kCatalogueFile] = BuiltinCatalogueText(hosts); }
    std::string& Settings() { return fs.files[kSettingsFile]; }
    int IndexOf(const std::string& name) const {
        for (int i = 0; i < Srv.SrvCount; ++i) {
            if (Srv[i].Name == name) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace nimbix::testing
