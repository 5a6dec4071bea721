#include "notifier/mail_check.h"

#include <cmath>
#include <ctime>

#include "notifier/feed_count.h"
#include "routing/router.h"

namespace nimbix {

namespace {

int LocalSecond(TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_sec;
}

}  // namespace

bool IsFeedRequestDue(TimePoint now, TimePoint mark) {
    using std::chrono::seconds;
    const int sec = LocalSecond(now);
    return (now >= mark + seconds(59) && (sec == 0 || sec == 30)) ||
           (now - seconds(4) <= mark && mark <= now) || mark > now + seconds(30);
}

MailCheck::MailCheck(ServiceTable& srv, ProgramState& state, const Clock& clock, Random& random,
                     std::string webmailBaseAddress, std::string productSiteAddress)
    : Srv(srv),
      state_(state),
      clock_(clock),
      random_(random),
      webmailBase_(std::move(webmailBaseAddress)),
      productSite_(std::move(productSiteAddress)) {}

std::string MailCheck::ComposeAddress() const {
    return webmailBase_ +
           "/mail/"
           "?view=cm&fs=1&tf=1&su=&to=&fs=1&body=%0A%0A%0A%0A%0A%0A==============================%"
           "0A"
           "Posted%20by%20Nimbix:%20" +
           productSite_;
}

void MailCheck::SetAnimated(bool animated) {
    TrayAnimated = animated;
    SetTrayAnimated(animated);
}

void MailCheck::TimerUpdateTimer(int active) {
    if (random_.Next() < 1.0 / 300) {
        if (random_.Next() < 0.5) {
            RequestUpdateInfo();
        } else {
            StartUpdateDownload();
        }
    }
    if (random_.Next() < 1.0 / 120 && active >= 0) {
        AutofillOrPrepareCompose(active);
    }
    const TimePoint now = clock_.Now();
    if (IsFeedRequestDue(now, state_.MailCheckMark)) {
        CheckMailFeed(true);
        state_.MailCheckMark = now - std::chrono::seconds(30);
    } else {
        CheckMailFeed(false);
    }
    RoutingTick();
    state_.WebmailComposeOpen = false;
    if (active == 0 && Srv[0].Browser != nullptr) {
        state_.WebmailComposeOpen =
            Srv[0].Browser->LocationURL().find("#compose") != std::string::npos;
    }
    if (state_.QuitRequested) {
        CloseMainWindow();
    }
}

void MailCheck::CheckMailFeed(bool request) {
    if (request) {
        if (IsAccountValid()) {
            NavigateHiddenBrowser(FeedAddress());
        }
        return;
    }
    ReadHiddenBrowserPage();
}

void MailCheck::OnFeedPageText(const std::string& text) {
    const FeedRead read = ReadFeedCount(text);
    if (!read.isFeed) {
        return;
    }
    SetAnimated(read.count > 0);
    // The same feed is never read twice.
    NavigateHiddenBrowser("about:blank");
}

void MailCheck::sbSendClick(bool byUser, int active) {
    if (byUser) {
        OpenUrlInService(ComposeAddress(), "");
    } else if (ComposePreloaded) {
        OpenUrlInService(ComposeAddress(), "NotShowWWW");
    } else {
        ActivatePage(kGeneralPage);
        OpenUrlInService(ComposeAddress(), "NotShowWWW");
        ComposePreloaded = true;
        if (active >= 0) {
            ActivatePage(Srv[active].Tab);
        }
    }
}

}  // namespace nimbix
