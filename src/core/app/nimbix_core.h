// The logic of the main window in one object graph: stores, catalogue, bar, browser status,
// settings page state, accounts and window life, wired to the ports the shell provides. The Qt
// main window owns one and forwards every event to it.
#pragma once

#include <functional>
#include <string>

#include "accounts/account_store.h"
#include "accounts/autofill.h"
#include "app/browser_status.h"
#include "app/core_paths.h"
#include "app/form_create.h"
#include "app/program_state.h"
#include "app/service_bar.h"
#include "app/service_toolbar.h"
#include "app/window_life.h"
#include "app/window_placement.h"
#include "catalog/catalogue.h"
#include "catalog/command_line.h"
#include "catalog/host_settings.h"
#include "catalog/ini_store.h"
#include "notifier/mail_check.h"
#include "ports/autostart.h"
#include "ports/browser_events.h"
#include "ports/clock.h"
#include "ports/file_system.h"
#include "ports/random.h"
#include "ports/registry.h"
#include "ports/window.h"
#include "routing/command_channel.h"
#include "routing/router.h"
#include "routing/settings_page_state.h"
#include "tuning/ad_removal.h"
#include "tuning/browser_optimisation.h"
#include "update/self_update.h"

namespace nimbix {

inline constexpr const char* kCatalogueFileName = "tmp.ini";
inline constexpr const char* kSettingsFileName = "setting.ini";

// What self-update needs of the platform.
struct UpdatePorts {
    ProcessOps& process;
    HttpClient& http;
    const ReleaseSignature& signature;
    UiThread& ui;
};

struct CorePorts {
    WindowPort& window;
    FileSystem& fileSystem;
    const Clock& clock;
    Autostart& autostart;
    const PasswordProtection& protection;
    Registry& registry;
    UpdatePorts update;
};

class NimbixCore : public BrowserEvents {
  public:
    NimbixCore(CorePorts ports, HostSettings hosts, CommandLine commandLine, CorePaths paths);

    FormCreateResult FormCreate();

    // The bar timer's tick; returns the interval until the next one.
    int TimerPanTimer();
    // The one-second tick.
    void TimerUpdateTimer();

    // The window's own browsers: the general one and the hidden one.
    void SetWindowBrowsers(Browser* www, Browser* wwwUpdate);
    // The browser with that tag, or nullptr.
    Browser* BrowserOf(int tag) const;

    bool wwwBeforeNavigate2(int tag, const std::string& url, bool topLevel) override;
    NewWindowTarget wwwNewWindow3(int tag, const std::string& url) override;
    bool wwwWindowClosing(int tag) override;
    void wwwWindowSetSize(int tag, int width, int height) override;
    void wwwDocumentComplete(int tag, const std::string& url) override;
    void wwwTitleChange(int tag, const std::string& title) override;
    void wwwProgressChange(int tag, int progress, int progressMax) override;
    void wwwStatusTextChange(int tag, const std::string& text) override;
    void wwwCommandStateChange(int tag, int command, bool enabled) override;
    bool wwwNavigateError(int tag, const std::string& url, int statusCode) override;
    int wwwShowMessage(int tag, const std::string& text, int type) override;
    bool wwwAuthenticate(int tag, const std::string& url, std::string& user,
                         std::string& password) override;
    void wwwClick(int tag, int button) override;

    // Signs the current service out and in again with the current account (the account panel's
    // Login action): other services stop, the service goes to its sign-out address, and the
    // sign-in page that follows is filled and submitted.
    void ReloginCurrentService();
    // Another account chosen in the panel: it becomes current, the active service's sign-in page
    // is filled with it, and the status bar says so. Returns the login button's new hint, or
    // nothing when the row already was current.
    std::optional<std::string> SelectAccount(int row);

    // The webmail ad removal, with the check box's state.
    void ApplyAdRemoval();
    void ADClick(bool checked);

    int ActiveServiceIndex() const { return nimbix::ActiveServiceIndex(Srv, bar.TimerPanEnabled); }
    bool IsDeveloperMode() const;

    const HostSettings hosts;
    CommandLine commandLine;
    const CorePaths paths;
    WindowPort& window;
    FileSystem& fileSystem;
    const Clock& clock;
    IniStore Init;
    IniStore RegIni;
    ProgramState state;
    ServiceTable Srv;
    ServiceBar bar;
    SettingsPageState page;
    Catalogue catalogue;
    BrowserStatus status;
    ServiceToolbar toolbar;
    CommandChannel commands;
    Router router;
    SeededRandom random;
    MailCheck mail;
    SignInFiller filler;
    AdRemoval ads;
    AccountStore accounts;
    WindowLife life;
    SelfUpdate update;
    BrowserOptimisation optimisation;
    bool AdChecked = false;  // the webmail ad removal check box

    // Ends the program after the hand-over to a new version.
    std::function<void()> EndProcess = [] {};

  private:
    // The last address given to the hidden browser (the feed's, when it may authenticate).
    std::string lastHiddenAddress_;
    const PasswordProtection& protection_;
    ProcessOps& process_;
    Browser* www_ = nullptr;
    Browser* wwwUpdate_ = nullptr;
};

}  // namespace nimbix
