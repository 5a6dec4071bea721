// The update cycle of the running program: request the update page, store what it announces,
// download the announced file, install it.
//
// Stored update information lives in section "UpExe" of setting.ini: "Size" (absent: nothing
// pending), "MD5", "URL", "Up_Ver". Files beside the program: "NewVersion.tmp" (a partial or
// complete download) and "NewVersion" (verified, waiting to be installed).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core_paths.h"
#include "catalog/command_line.h"
#include "catalog/host_settings.h"
#include "catalog/ini_store.h"
#include "ports/browser.h"
#include "ports/clock.h"
#include "ports/process_ops.h"
#include "ports/window.h"
#include "update/up_exe.h"

namespace nimbix {

inline constexpr const char* kUpdateSection = "UpExe";
inline constexpr const char* kNoUpdateOption = "/noupdate";

struct SelfUpdatePorts {
    WindowPort& window;
    IniStore& RegIni;
    const Clock& clock;
    ProcessOps& process;
    HttpClient& http;
    const ReleaseSignature& signature;
    UiThread& ui;
};

// The date and time of the update page's query: local date, a space and the local time, with
// every ":" turned into "-" and every " " into "_".
std::string UpdateTimeStamp(TimePoint now);

class SelfUpdate {
  public:
    SelfUpdate(SelfUpdatePorts ports, const HostSettings& hosts, const CommandLine& commandLine,
               const CorePaths& paths);
    // Releases a download thread waiting for the window and waits for it to end.
    ~SelfUpdate();

    void RequestUpdateInfo();
    void StoreUpdateInfo(const std::string& payload);
    void ClearUpdateSize();
    void StartUpdateDownload();
    // Whether "NewVersion" is present; with `install`, installs it and ends the program.
    bool InstallPendingUpdate(bool install);
    // A mouse button released on the status bar at `x`; panel 2 (the version) is the last
    // `versionPanelWidth` pixels of `statusWidth`.
    void StatusMouseUp(int x, int statusWidth, int versionPanelWidth);

    // Why self-update cannot work here (empty when it can): updates then stay off.
    std::string UpdatesOffReason() const;

    // The last download thread started, or none.
    const TUpExe* UpdateThread() const { return updateThread_.get(); }

    // What the rest of the program provides.
    std::function<Browser*()> UpdateBrowser = [] { return nullptr; };
    std::function<std::string()> BuildVersion = [] { return std::string(); };
    std::function<void()> SaveServiceSettings = [] {};
    // Stops every service and returns once all browsers are idle.
    std::function<void()> UnloadAllServices = [] {};
    // Ends the program after the hand-over to the new version.
    std::function<void()> EndProcess = [] {};

  private:
    bool OnlyNoUpdateOption() const;
    std::string ExecutablePath() const { return paths_.executable; }

    SelfUpdatePorts ports_;
    const HostSettings& hosts_;
    const CommandLine& commandLine_;
    const CorePaths& paths_;
    const std::string programFolder_;
    UiCalls uiCalls_;
    std::unique_ptr<TUpExe> updateThread_;
    bool offReported_ = false;
};

}  // namespace nimbix
