// What the logic asks of the main window: pages, browsers, status bar, tray and message boxes.
// The Qt main window implements it; tests use a recording fake.
#pragma once

#include <optional>
#include <string>

#include "ports/browser.h"

namespace nimbix {

enum class BalloonIcon { kInfo, kWarning, kError };

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class WindowPort {
  public:
    virtual ~WindowPort() = default;

    // A new page named "Tab" + name holding a new browser "www" + name with the given tag; the
    // page index is returned through `tab`.
    virtual Browser* CreateServiceBrowser(int index, const std::string& name, int& tab) = 0;
    virtual void ActivatePage(int tab) = 0;
    virtual void SetApplicationTitle(const std::string& title) = 0;
    virtual void SetWindowCaption(const std::string& caption) = 0;
    // Status bar panels: 0 progress, 1 status text, 2 version.
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    // Lets queued events (timers, browser events, painting) run once.
    virtual void ProcessPendingEvents() = 0;
    virtual bool HasServiceIcon(const std::string& name) const = 0;
    // Width of the service bar; the cursor's screen position ((0, 0) when it cannot be read);
    // the screen position of the bar's top-left corner.
    virtual int BarWidth() const = 0;
    virtual ScreenPoint CursorPos() const = 0;
    virtual ScreenPoint BarOrigin() const = 0;
    virtual void ShowDebugButton() = 0;

    // The desktop's default browser; inBackground: minimised, without taking the focus.
    virtual void OpenInDefaultBrowser(const std::string& url, bool inBackground) = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual bool IsShiftDown() const = 0;
    virtual void ShowBalloon(const std::string& header, const std::string& text, BalloonIcon icon,
                             int milliseconds) = 0;
    // Shows a modal message box with the caption "Nimbix"; returns the button pressed.
    virtual int ShowMessageBox(const std::string& text, int type) = 0;

    // Window life: out of the tray and to the front; into the tray; tray icon on; close.
    virtual void ShowMainWindow() = 0;
    virtual void HideToTray() = 0;
    virtual void ActivateTrayIcon() = 0;
    // The tray icon's unread-mail animation (21 frames, 100 ms); off shows the resting frame.
    virtual void SetTrayAnimated(bool animated) = 0;
    virtual bool IsShownNormally() const = 0;  // visible, not minimised, not in the tray
    virtual void CloseMainWindow() = 0;
    virtual void TrimWorkingSet() = 0;
};

}  // namespace nimbix
