/*
 * Drives the popup window through PopupPort. PrepareBrowser sizes it from the main window and
 * makes a fresh browser. The browser's events show it on the first real navigation and grow it
 * once the first document completes. Closing only hides it and starts the hide timer, whose single
 * tick blanks the page and stops the timer.
 */
#include "popup/popup_window.h"

namespace nimbix {

PopupWindow::PopupWindow(PopupPort& port, const HostSettings& hosts) : port_(port), hosts_(hosts) {}

std::string ShareTarget(const std::string& address) {
    std::string out;
    for (char c : address) {
        if (c == ':') {
            out += "%3A";
        } else if (c == '/') {
            out += "%2F";
        } else {
            out += c;
        }
    }
    // The size test keeps substr from reading before the start of strings shorter than three
    // characters.
    if (out.size() < 3 || out.substr(out.size() - 3) != "%2F") {
        out += "%2F";
    }
    return out;
}

void PopupWindow::PrepareBrowser() {
    port_.SetWindowSize(port_.MainWindowWidth() - 150,
                        port_.MainWindowHeight() - port_.BarHeight() - 100);
    port_.RecreateBrowser();
    FirstDocument = true;
}

bool PopupWindow::wwwBeforeNavigate2(int, const std::string& url, bool) {
    if (IsIgnoredUrl(url)) {
        port_.Hide();
        FormHide();
        return true;
    }
    // The blank page loaded by the hide timer, and any navigation while that timer runs, must not
    // bring the hidden window back.
    if (url != "about:blank" && !port_.HideTimerRunning()) {
        port_.FocusPage();
        port_.BringUp(true, true);
        port_.FitBrowser();
    }
    return false;
}

NewWindowTarget PopupWindow::wwwNewWindow3(int, const std::string& url) {
    // A window from inside the popup never becomes a second popup.
    OpenExternally(url);
    return NewWindowTarget::kRefused;
}

void PopupWindow::wwwDocumentComplete(int, const std::string& url) {
    // Only the first document after PrepareBrowser adds 30 to the height and drops the stay-on-top
    // state set at navigation.
    if (FirstDocument && !port_.HideTimerRunning()) {
        port_.SetWindowSize(-1, port_.WindowHeight() + 30);
        port_.FitBrowser();
        port_.FocusPage();
        port_.BringUp(false, false);
    }
    FirstDocument = false;
    // An empty prefix would match every address through rfind, so it is excluded.
    if (!hosts_.SharePagePrefix.empty() && url.rfind(hosts_.SharePagePrefix, 0) == 0) {
        port_.ClickShareButton();
    }
}

void PopupWindow::wwwTitleChange(int, const std::string& title) {
    port_.SetCaption(title);
}

bool PopupWindow::wwwWindowClosing(int) {
    FormCloseQuery();
    return true;
}

void PopupWindow::wwwWindowSetSize(int, int width, int height) {
    port_.SetClientSize(width, height);
}

bool PopupWindow::FormCloseQuery() {
    port_.BringUp(false, false);
    port_.Hide();
    FormHide();
    port_.ActivateMainWindow();
    // False refuses the close; the window has only been hidden.
    return false;
}

void PopupWindow::FormHide() {
    // A hide while the timer already runs leaves the timer as it is.
    if (!port_.HideTimerRunning()) {
        port_.StartHideTimer();
    }
}

void PopupWindow::TimerHideTimer() {
    if (Browser* browser = port_.CurrentBrowser()) {
        browser->Navigate("about:blank");
    }
    port_.Hide();
    // Stopping here makes the timer fire once per hide.
    port_.StopHideTimer();
}

void PopupWindow::GooglePlusExecute() {
    PrepareBrowser();
    // Overrides the size PrepareBrowser derived from the main window.
    port_.SetWindowSize(500, 350);
    if (Browser* browser = port_.CurrentBrowser()) {
        browser->Navigate(hosts_.SharePagePrefix + ShareTarget(hosts_.ProductSiteAddress));
    }
}

}  // namespace nimbix
