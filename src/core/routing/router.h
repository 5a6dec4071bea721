// Where every navigation and every new window goes: the tab of the service that owns the
// address, the general browser, the popup window, the desktop's default browser, or nowhere.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/program_state.h"
#include "app/service_bar.h"
#include "catalog/host_settings.h"
#include "catalog/service_table.h"
#include "ports/browser_events.h"
#include "ports/clock.h"
#include "ports/window.h"
#include "routing/command_channel.h"
#include "routing/settings_page_state.h"

namespace nimbix {

inline constexpr int kGeneralPage = 0;
inline constexpr const char* kConnectingPage =
    "about: <body style=\"Background:Silver\"><h3><center><br><br> ... connecting ...";
inline constexpr const char* kClosingPage =
    "about: <body style=\"Background:Silver\"><h3><center><br><br>OK</body>";
inline constexpr const char* kPostStatusMarker = "&poststatus=sending";

class Router {
  public:
    Router(ServiceTable& Srv, ServiceBar& bar, WindowPort& window, const Clock& clock,
           ProgramState& state, const HostSettings& hosts, SettingsPageState& page,
           CommandChannel& commands);

    void SetGeneralBrowser(Browser* www) { www_ = www; }

    bool IsIgnoredUrl(int index, const std::string& url);
    bool IsSignInUrl(std::string_view url) const;
    bool OpenExternally(const std::string& url);
    bool SwitchToOwningService(const std::string& url, const std::string& matchUrl);
    void OpenUrlInService(const std::string& url, const std::string& serviceName);
    std::string CurrentLinkUrl() const;
    bool IsComposeUrl(std::string_view url) const;
    void ShowStatusBalloon(const std::string& header, const std::string& text, BalloonIcon icon,
                           int milliseconds);
    // The mail signature appended to compose addresses.
    std::string SignatureSuffix() const;

    // Events. senderLocation is the sender's current address (for the command channel).
    // Returns true to cancel the navigation.
    bool wwwBeforeNavigate2(int tag, const std::string& url, bool topLevel,
                            const std::string& senderLocation);
    NewWindowTarget wwwNewWindow3(int tag, std::string url);
    void wwwDocumentComplete(int tag, const std::string& url);
    // The general browser asks to close: it may not; the next tick blanks it.
    bool wwwCloseQuery();
    // The hidden browser's new windows are always refused.
    static NewWindowTarget wwwUpdateNewWindow3() { return NewWindowTarget::kRefused; }
    // The one-second tick's routing work: pending address and close request of `www`.
    void OnSecondTick();

    // The settings page's address, the state report posted to it.
    std::function<std::string()> SettingsUrl = [] { return std::string(); };
    std::function<void(const std::string& url, int tag)> PostStateReport = [](const std::string&,
                                                                              int) {};
    // Per-document work of the accounts and ad-removal subsystems.
    std::function<void(int tag)> AutofillOrPrepareCompose = [](int) {};
    std::function<void()> ApplyAdRemoval = [] {};

  private:
    int Current() const { return ActiveServiceIndex(Srv, bar_.TimerPanEnabled); }

    ServiceTable& Srv;
    ServiceBar& bar_;
    WindowPort& window_;
    const Clock& clock_;
    ProgramState& state_;
    const HostSettings& hosts_;
    SettingsPageState& page_;
    CommandChannel& commands_;
    Browser* www_ = nullptr;
};

}  // namespace nimbix
