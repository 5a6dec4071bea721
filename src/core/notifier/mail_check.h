// The one-second tick and the unread-mail check: the feed schedule, reading the count, the tray
// animation, the compose button.
#pragma once

#include <functional>
#include <string>

#include "app/program_state.h"
#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/random.h"

namespace nimbix {

// A feed request is due on second 0 or 30 at least 59 s after the mark, around the mark itself,
// or when the mark lies more than 30 s ahead.
bool IsFeedRequestDue(TimePoint now, TimePoint mark);

class MailCheck {
  public:
    MailCheck(ServiceTable& Srv, ProgramState& state, const Clock& clock, Random& random,
              std::string webmailBaseAddress, std::string productSiteAddress);

    std::string FeedAddress() const { return webmailBase_ + "/mail/feed/atom"; }
    std::string ComposeAddress() const;

    // The tick's steps in order; `activeService` is the selected service.
    void TimerUpdateTimer(int activeService);
    // Starts a feed request (request) or reads the page the hidden browser holds.
    void CheckMailFeed(bool request);
    // The page text of the hidden browser arrived (reads are asynchronous).
    void OnFeedPageText(const std::string& text);
    void sbSendClick(bool byUser, int activeService);

    bool ComposePreloaded = false;
    bool TrayAnimated = false;

    // What the tick and the check reach.
    std::function<void()> RequestUpdateInfo = [] {};
    std::function<void()> StartUpdateDownload = [] {};
    std::function<void(int index)> AutofillOrPrepareCompose = [](int) {};
    std::function<void()> RoutingTick = [] {};  // close request, then pending address
    std::function<void()> CloseMainWindow = [] {};
    std::function<bool()> IsAccountValid = [] { return false; };
    std::function<void(const std::string& url)> NavigateHiddenBrowser = [](const std::string&) {};
    std::function<void()> ReadHiddenBrowserPage = [] {};
    std::function<void(bool animated)> SetTrayAnimated = [](bool) {};
    std::function<void(const std::string& url, const std::string& name)> OpenUrlInService =
        [](const std::string&, const std::string&) {};
    std::function<void(int tab)> ActivatePage = [](int) {};

  private:
    void SetAnimated(bool animated);

    ServiceTable& Srv;
    ProgramState& state_;
    const Clock& clock_;
    Random& random_;
    std::string webmailBase_;
    std::string productSite_;
};

}  // namespace nimbix
