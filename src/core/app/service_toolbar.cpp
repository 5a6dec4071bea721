/*
 * Carries out the floating toolbar's commands on the service whose index is in bar.OpPan.Tag, or
 * on the selected service for the bar's own history buttons. Stopping a service puts a closed page
 * in its browser, releases the engine and greys the button. UnloadOtherServices applies the same
 * stop to every other service, pausing the one-second tick while it runs. It can then pump events
 * until every browser sits on an "about:" page.
 */
#include "app/service_toolbar.h"

namespace nimbix {

ServiceToolbar::ServiceToolbar(ServiceTable& srv, ServiceBar& bar, WindowPort& window,
                               const Clock& clock, ProgramState& state)
    : Srv(srv), bar_(bar), window_(window), clock_(clock), state_(state) {}

void ServiceToolbar::SetWindowBrowsers(Browser* www, Browser* wwwUpdate) {
    www_ = www;
    wwwUpdate_ = wwwUpdate;
}

std::string ServiceToolbar::ClosedPage(const std::string& name) {
    // The "about:" prefix lets IsBrowserBusy count a stopped service as idle once the page has
    // loaded.
    return "about: <body style=\"Background:Silver\"><h3><center>" + name +
           " is closed 0_o</h3></body> ";
}

bool ServiceToolbar::IsBrowserBusy(const Browser& browser) {
    // A browser counts as busy while loading, or while on any page that is not an "about:" page.
    return browser.Busy() || browser.LocationURL().rfind("about:", 0) != 0;
}

void ServiceToolbar::bRestartClick() {
    const int i = bar_.OpPan.Tag;
    // BClick may already have navigated. Navigating to the service's address again still resets it
    // to its start page.
    bar_.BClick(i);
    if (Srv[i].Browser != nullptr) {
        Srv[i].Browser->Navigate(Srv[i].URL);
    }
    // BClick hides the toolbar when the button was not pressed, so it is shown again here.
    bar_.PlaceOpPan(i, true);
}

void ServiceToolbar::bRefreshClick() {
    const int i = bar_.OpPan.Tag;
    bar_.BClick(i);
    if (Srv[i].Browser != nullptr) {
        Srv[i].Browser->Refresh();
    }
    bar_.PlaceOpPan(i, true);
}

void ServiceToolbar::bUnloadClick(bool byClick) {
    const int i = bar_.OpPan.Tag;
    TSrv& srv = Srv[i];
    if (srv.Browser != nullptr) {
        srv.Browser->Navigate(ClosedPage(srv.Name));
        // A stopped service gives its engine view and memory back.
        srv.Browser->ReleaseEngine();
    }
    srv.Button.AutoGray = true;
    srv.Button.Down = false;
    if (byClick) {
        // Only a click on the toolbar re-marks the buttons and keeps the toolbar visible; calls
        // from UnloadOtherServices do their own marking.
        bar_.MarkServiceButtons(ActiveServiceIndex(Srv, bar_.TimerPanEnabled));
        bar_.PlaceOpPan(i, true);
    }
    window_.TrimWorkingSet();
}

Browser* ServiceToolbar::HistoryBrowser(bool fromBar) const {
    const int i = fromBar ? ActiveServiceIndex(Srv, bar_.TimerPanEnabled) : bar_.OpPan.Tag;
    // No selected service (-1) gives no browser, so back and forward do nothing.
    return i >= 0 ? Srv[i].Browser : nullptr;
}

void ServiceToolbar::bBackClick(bool fromBar) {
    if (Browser* browser = HistoryBrowser(fromBar)) {
        browser->GoBack();
    }
}

void ServiceToolbar::bForwardClick(bool fromBar) {
    if (Browser* browser = HistoryBrowser(fromBar)) {
        browser->GoForward();
    }
}

void ServiceToolbar::UnloadOtherServices(int keepIndex, bool waitIdle) {
    // The one-second tick stays off until every service has been stopped.
    state_.TimerUpdateEnabled = false;
    for (int i = Srv.SrvCount - 1; i >= 0; --i) {
        if (i == keepIndex) {
            continue;
        }
        // bUnloadClick works on OpPan.Tag, so the tag is moved to each service in turn. It is left
        // on the lowest index that was stopped.
        bar_.OpPan.Tag = i;
        bUnloadClick(false);
        Srv[i].Button.AutoGray = true;
        bar_.MarkServiceButtons(i);
        Srv[i].Button.Down = false;
    }
    for (Browser* browser : {wwwUpdate_, www_}) {
        if (browser != nullptr) {
            browser->Navigate("about:blank");
        }
    }
    if (waitIdle) {
        const TimePoint deadline = clock_.Now() + kIdleWaitLimit;
        auto anyBusy = [&] {
            for (int i = 0; i < Srv.SrvCount; ++i) {
                if (i != keepIndex && Srv[i].Browser != nullptr && IsBrowserBusy(*Srv[i].Browser)) {
                    return true;
                }
            }
            return (wwwUpdate_ != nullptr && IsBrowserBusy(*wwwUpdate_)) ||
                   (www_ != nullptr && IsBrowserBusy(*www_));
        };
        // Events are pumped so the blank and closed pages can load. This gives up after 10 s even
        // if a browser is still busy.
        while (anyBusy() && clock_.Now() < deadline) {
            window_.ProcessPendingEvents();
        }
    }
    state_.TimerUpdateEnabled = true;
}

}  // namespace nimbix
