#include "app/nimbix_core.h"

#include "catalog/ini_store.h"

namespace nimbix {

NimbixCore::NimbixCore(CorePorts ports, HostSettings hostSettings, CommandLine arguments,
                       CorePaths corePaths)
    : hosts(std::move(hostSettings)),
      commandLine(std::move(arguments)),
      paths(std::move(corePaths)),
      window(ports.window),
      fileSystem(ports.fileSystem),
      clock(ports.clock),
      Init(fileSystem, ResolveStorePath(kCatalogueFileName, paths.dataFolder)),
      RegIni(fileSystem, ResolveStorePath(kSettingsFileName, paths.dataFolder)),
      bar(Srv, window),
      page(Srv, bar, ports.autostart, paths.executable),
      catalogue(Srv, Init, RegIni, window, bar, page, clock, state),
      status(Srv, bar, window, clock, state),
      toolbar(Srv, bar, window, clock, state),
      accounts(RegIni, ports.protection, hosts.PlaceholderEmail),
      life(window, Srv, bar, catalogue, commandLine, clock, state, hosts.SupportPageAddress) {
    bar.ShowServiceStatus = [this](int index) { status.ShowServiceStatus(index); };
    bar.SetFullShowIco = [this](bool full) { catalogue.SetFullShowIco(full); };
    catalogue.HideOpPan = [this] { bar.OpPan.Visible = false; };
}

bool NimbixCore::IsDeveloperMode() const {
    if (hosts.DeveloperProjectFolder.empty()) {
        return false;
    }
    return nimbix::IsDeveloperMode(commandLine, paths.executable,
                                   hosts.DeveloperProjectFolder + "/Nimbix");
}

FormCreateResult NimbixCore::FormCreate() {
    FormCreateContext context{Srv,    commandLine, accounts,         catalogue,
                              bar,    Init,        RegIni,           fileSystem,
                              window, hosts,       IsDeveloperMode()};
    return nimbix::FormCreate(context);
}

int NimbixCore::TimerPanTimer() {
    return bar.TimerPanTimer(clock.Now(), state.WebmailComposeOpen);
}

void NimbixCore::TimerUpdateTimer() {
    if (!state.TimerUpdateEnabled) {
        return;
    }
    if (state.QuitRequested) {
        window.CloseMainWindow();
    }
}

bool NimbixCore::wwwBeforeNavigate2(int, const std::string&, bool) {
    return false;
}

void NimbixCore::wwwDocumentComplete(int, const std::string&) {}

void NimbixCore::wwwTitleChange(int tag, const std::string& title) {
    status.wwwTitleChange(tag, title);
}

void NimbixCore::wwwProgressChange(int tag, int progress, int progressMax) {
    status.wwwProgressChange(tag, progress, progressMax);
}

void NimbixCore::wwwStatusTextChange(int tag, const std::string& text) {
    status.wwwStatusTextChange(tag, text);
}

void NimbixCore::wwwCommandStateChange(int tag, int command, bool enabled) {
    status.wwwCommandStateChange(tag, command, enabled);
}

bool NimbixCore::wwwNavigateError(int tag, const std::string&, int) {
    return status.wwwNavigateError(tag);
}

void NimbixCore::wwwClick(int tag, int button) {
    status.wwwClick(tag, button == 2   ? MouseButton::kMiddle
                         : button == 1 ? MouseButton::kRight
                                       : MouseButton::kLeft);
}

int NimbixCore::wwwShowMessage(int tag, const std::string& text, int type) {
    return life.wwwShowMessage(tag, text, type, type == kMbOkCancel ? kIdCancel : kIdOk);
}

}  // namespace nimbix
