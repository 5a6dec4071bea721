/*
 * Runs the program's self-update cycle: it asks the update page for news, stores the announced
 * record in the "UpExe" settings section, starts a TUpExe download thread for it, and hands over
 * to a verified "NewVersion" file. Every entry point first checks UpdatesOffReason and the
 * no-update option, and an empty or zero "Size" means nothing is pending. The download thread
 * reports back only through uiCalls_, and the destructor shuts that channel before it joins the
 * thread.
 */
#include "update/self_update.h"

#include <ctime>

#include "app/update_cycle.h"
#include "routing/file_size.h"
#include "routing/wildcard_pattern.h"
#include "update/update_record.h"

namespace nimbix {

namespace {

constexpr int kInstallWaitMs = 3000;
constexpr int kBalloonMs = 5000;

// compare with a position and length past the end clamps the length, so a text shorter than the
// prefix is never a match.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsHttpsAddress(const std::string& address) {
    static const std::string kScheme = "https://";
    if (address.size() <= kScheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kScheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// strftime's "%x %X" gives the locale's date and time; a zero length from strftime yields an empty
// stamp.
std::string UpdateTimeStamp(TimePoint now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%x %X", &local);
    std::string stamp(buffer, length);
    // Colons and spaces of the locale's format are replaced so the stamp can go into the page's
    // query string.
    SearchReplace(stamp, ":", "-", false, 99, false);
    SearchReplace(stamp, " ", "_", false, 99, false);
    return stamp;
}

SelfUpdate::SelfUpdate(SelfUpdatePorts ports, const HostSettings& hosts,
                       const CommandLine& commandLine, const CorePaths& paths)
    : ports_(ports),
      hosts_(hosts),
      commandLine_(commandLine),
      paths_(paths),
      programFolder_(ProgramFolderOf(paths.executable)),
      uiCalls_(ports.ui) {}

// Shutdown comes first: a download thread blocked in RunAndWait would otherwise never return, and
// the reset below, which waits for it, would hang.
SelfUpdate::~SelfUpdate() {
    uiCalls_.Shutdown();
    updateThread_.reset();
}

// The checks run in order and only the first failing one is reported; a data folder other than the
// program folder counts as an unwritable program folder.
std::string SelfUpdate::UpdatesOffReason() const {
    if (paths_.dataFolder != programFolder_) {
        return "Updates are off: the program folder " + programFolder_ + " is not writable.";
    }
    if (!IsHttpsAddress(hosts_.ProductRootAddress)) {
        return "Updates are off: the product address " + hosts_.ProductRootAddress +
               " is not an https address.";
    }
    if (!ports_.signature.HasKey()) {
        return "Updates are off: this build has no release key.";
    }
    return {};
}

bool SelfUpdate::OnlyNoUpdateOption() const {
    return commandLine_.HasNoUpdate();
}

// offReported_ makes the off reason appear in status panel 1 once, until StatusMouseUp resets it.
void SelfUpdate::RequestUpdateInfo() {
    if (const std::string reason = UpdatesOffReason(); !reason.empty()) {
        if (!offReported_) {
            offReported_ = true;
            ports_.window.SetStatusText(1, reason);
        }
        return;
    }
    Browser* browser = UpdateBrowser();
    if (browser == nullptr) {
        return;
    }
    const std::string page = hosts_.UpdatePageAddress();
    // The time stamp makes each query address differ from the last, and the trailing "&" ends the
    // query.
    const std::string address = page + "?Now=" + UpdateTimeStamp(ports_.clock.Now()) + "&";
    // The browser navigates when it is not already on the update page; holding Shift navigates as
    // well, so it also reloads a page that is already shown.
    if (!StartsWith(browser->LocationURL(), page)) {
        browser->Navigate(address);
    }
    if (ports_.window.IsShiftDown()) {
        browser->Navigate(address);
    }
}

void SelfUpdate::ClearUpdateSize() {
    ports_.RegIni.DeleteKey(kUpdateSection, "Size");
}

// Size is cleared before parsing, so a payload that throws or fails the checks leaves no pending
// update behind.
void SelfUpdate::StoreUpdateInfo(const std::string& payload) {
    if (OnlyNoUpdateOption() || !UpdatesOffReason().empty()) {
        return;
    }
    try {
        ClearUpdateSize();
        const UpdateRecord record = ParseUpdateRecord(payload);
        if (!IsAcceptableUpdate(record, hosts_.ProductRootAddress)) {
            return;
        }
        const std::string build = BuildVersion();
        // A record with the running executable's size is taken as the current build when the
        // versions match or either one is unknown. For example, size 1234567 equal to the
        // executable's size, and "1.2" against build "1.2", clears Size and stores nothing.
        if (record.size == FileSizeOf(ExecutablePath()) &&
            (record.version == build || build.empty() || record.version.empty())) {
            ClearUpdateSize();
            return;
        }
        ports_.RegIni.Edit([&](IniText& ini) {
            ini.Set(kUpdateSection, "Size", std::to_string(record.size));
            ini.Set(kUpdateSection, "MD5", record.md5);
            ini.Set(kUpdateSection, "URL", record.url);
            ini.Set(kUpdateSection, "Up_Ver", record.version);
        });
    } catch (const std::exception&) {
        try {
            ClearUpdateSize();
        } catch (const std::exception&) {
            // The settings file cannot be written: nothing was stored either.
        }
    }
}

// A pending "NewVersion" file, or a record that matches the running build by both size and
// version, clears Size instead of starting a download.
void SelfUpdate::StartUpdateDownload() {
    const int size = ports_.RegIni.ReadInteger(kUpdateSection, "Size", 0);
    const std::string upVer = ports_.RegIni.ReadString(kUpdateSection, "Up_Ver", "ver. ?");
    const std::int64_t exeSize = FileSizeOf(ExecutablePath());
    if (size == 0 || InstallPendingUpdate(false)) {
        ClearUpdateSize();
        return;
    }
    if (size == exeSize && BuildVersion() == upVer) {
        ClearUpdateSize();
        return;
    }
    if (OnlyNoUpdateOption() || !UpdatesOffReason().empty()) {
        return;
    }
    // A thread that is still at work, including one that is verifying or renaming, keeps its
    // download; a second one never starts.
    if (updateThread_ != nullptr && updateThread_->AtWork()) {
        return;
    }
    try {
        UpExeServices services{
            ports_.http, ports_.signature, uiCalls_,
            [this](const std::string& text) { ports_.window.SetStatusText(2, text); },
            [this] { ClearUpdateSize(); }};
        // The previous thread has ended; replacing it joins it.
        updateThread_.reset();
        // TUpExe reads the settings again, so "none" and 0 reach it as the markers that make
        // Execute skip the download.
        updateThread_ =
            std::make_unique<TUpExe>(programFolder_, std::move(services),
                                     ports_.RegIni.ReadInteger(kUpdateSection, "Size", 0),
                                     ports_.RegIni.ReadString(kUpdateSection, "MD5", "none"),
                                     ports_.RegIni.ReadString(kUpdateSection, "URL", "none"));
        updateThread_->Start();
    } catch (const std::exception&) {
        // The next trigger tries again.
    }
}

// Without `install`, this only tests for the file. With it, the steps go in order: the window
// hides, settings are saved, every service is unloaded, and after a 3000 ms pause the new version
// starts and this process ends.
bool SelfUpdate::InstallPendingUpdate(bool install) {
    const std::string newVersion = programFolder_ + "/" + kNewVersionName;
    const bool exists = ports_.process.FileExists(newVersion);
    if (!install || !exists) {
        return exists;
    }
    ports_.window.HideToTray();
    ports_.window.ShowBalloon("Nimbix updated", "Please wait a few seconds...",
                              BalloonIcon::kWarning, kBalloonMs);
    SaveServiceSettings();
    UnloadAllServices();
    ports_.process.Sleep(kInstallWaitMs);
    ports_.process.StartProcess(newVersion, {});
    EndProcess();
    return true;
}

// Only a release over the version panel counts: with statusWidth 500 and versionPanelWidth 120, x
// must be above 380.
void SelfUpdate::StatusMouseUp(int x, int statusWidth, int versionPanelWidth) {
    if (x <= statusWidth - versionPanelWidth) {
        return;
    }
    ports_.window.SetStatusText(1, "Nimbix " + BuildVersion());
    offReported_ = false;
    RequestUpdateInfo();
    std::string header = "Download new version.";
    std::string text = "Please wait.";
    // The balloon text depends on the Size stored earlier; RequestUpdateInfo only navigates, so a
    // fresh answer has not been stored yet.
    if (ports_.RegIni.ReadInteger(kUpdateSection, "Size", 0) == 0) {
        header = "Check update complete.";
        text = "No new version.";
    }
    // An installed update ends the program, so no balloon or download follows.
    if (InstallPendingUpdate(true)) {
        return;
    }
    ports_.window.ShowBalloon(header, text, BalloonIcon::kInfo, kBalloonMs);
    StartUpdateDownload();
}

}  // namespace nimbix
