// The popup window for pages that open new windows (and the share page): one browser, made anew
// for every request, shown on its first navigation, sized as the page asks, hidden instead of
// closed, and blanked 500 ms after it hides.
#pragma once

#include <functional>
#include <string>

#include "catalog/host_settings.h"
#include "ports/browser.h"
#include "ports/browser_events.h"

namespace nimbix {

inline constexpr int kPopupBrowserIndex = -3;

// What the popup logic asks of its window.
class PopupPort {
  public:
    virtual ~PopupPort() = default;
    // Destroys the current browser and makes a fresh one (tag kPopupBrowserIndex).
    virtual Browser* RecreateBrowser() = 0;
    virtual Browser* CurrentBrowser() = 0;
    // Sizes of the main window and its button bar; of the popup window and its client area.
    virtual int MainWindowWidth() const = 0;
    virtual int MainWindowHeight() const = 0;
    virtual int BarHeight() const = 0;
    virtual void SetWindowSize(int width, int height) = 0;
    virtual int WindowHeight() const = 0;
    // Sets the client area's size and centres the window on it.
    virtual void SetClientSize(int width, int height) = 0;
    // Shows, centres and raises the window (show) and keeps it above all windows (stayOnTop).
    virtual void BringUp(bool show, bool stayOnTop) = 0;
    virtual void FocusPage() = 0;
    virtual void FitBrowser() = 0;
    virtual void Hide() = 0;
    virtual void ActivateMainWindow() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void StartHideTimer() = 0;
    virtual void StopHideTimer() = 0;
    virtual bool HideTimerRunning() const = 0;
    // Presses every DIV (but the first) whose class is the share button's.
    virtual void ClickShareButton() = 0;
};

class PopupWindow : public BrowserEvents {
  public:
    static constexpr int kHideDelayMs = 500;

    PopupWindow(PopupPort& port, const HostSettings& hosts);

    void PrepareBrowser();
    // Events of the popup's browser.
    bool wwwBeforeNavigate2(int tag, const std::string& url, bool topLevel) override;
    NewWindowTarget wwwNewWindow3(int tag, const std::string& url) override;
    void wwwDocumentComplete(int tag, const std::string& url) override;
    void wwwTitleChange(int tag, const std::string& title) override;
    bool wwwWindowClosing(int tag) override;
    void wwwWindowSetSize(int tag, int width, int height) override;
    void wwwProgressChange(int, int, int) override {}
    void wwwStatusTextChange(int, const std::string&) override {}
    void wwwCommandStateChange(int, int, bool) override {}
    bool wwwNavigateError(int, const std::string&, int) override { return false; }
    int wwwShowMessage(int, const std::string&, int type) override { return type == 1 ? 2 : 1; }
    void wwwClick(int, int) override {}

    // The window's close: it only hides. Then the hide timer blanks the browser.
    bool FormCloseQuery();
    void FormHide();
    void TimerHideTimer();
    // The share action of the main window.
    void GooglePlusExecute();

    // The main window's routing: refused addresses of its current service, hand-overs.
    std::function<bool(const std::string& url)> IsIgnoredUrl = [](const std::string&) {
        return false;
    };
    std::function<bool(const std::string& url)> OpenExternally = [](const std::string&) {
        return false;
    };

    bool FirstDocument = false;

  private:
    PopupPort& port_;
    const HostSettings& hosts_;
};

// The product site address percent-encoded for the share page (":" and "/" escaped, with a
// trailing "%2F").
std::string ShareTarget(const std::string& productSiteAddress);

}  // namespace nimbix
