/*
 * Routes each navigation decision and each script alert or confirm of one browser to BrowserEvents
 * with that browser's tag. It also flags the page while a decision is in progress.
 */
#include "platform/qt/nimbix_web_page.h"

#include "app/window_life.h"
#include "ports/browser_events.h"

namespace nimbix {

NimbixWebPage::NimbixWebPage(int tag, BrowserEvents& events, QWebEngineProfile* profile,
                             QObject* parent)
    : QWebEnginePage(profile, parent), tag_(tag), events_(events) {}

bool NimbixWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    // Cleared again also when the decision throws (the error goes on to the event handler).
    struct Deciding {
        bool& flag;
        // The guard sets deciding_ for exactly the call to wwwBeforeNavigate2.
        explicit Deciding(bool& f) : flag(f) { flag = true; }
        ~Deciding() { flag = false; }
    };
    bool cancel = false;
    {
        Deciding deciding(deciding_);
        cancel = events_.wwwBeforeNavigate2(tag_, address, isMainFrame);
    }
    if (cancel) {
        return false;
    }
    // A main-frame "about:" address other than about:blank is handed to the browser through the
    // signal and kept from the engine.
    if (isMainFrame && url.scheme() == QLatin1String("about") &&
        url.toString() != QLatin1String("about:blank")) {
        emit aboutPageRequested(url.toString());
        return false;
    }
    return true;
}

void NimbixWebPage::javaScriptAlert(const QUrl&, const QString& msg) {
    events_.wwwShowMessage(tag_, msg.toStdString(), kMbOk);
}

bool NimbixWebPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    // Only an OK answer confirms; cancel or any other result gives false.
    return events_.wwwShowMessage(tag_, msg.toStdString(), kMbOkCancel) == kIdOk;
}

}  // namespace nimbix
