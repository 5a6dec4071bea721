/*
 * Turns window, tray and menu events into calls on WindowPort, ProgramState and Catalogue. The
 * shared flag QuitRequested decides what closing means: once the exit action or the session end
 * sets it, FormCloseQuery saves the service settings and lets the window close; otherwise closing
 * hides to the tray and delays the next mail check. Every path that shows the window on request
 * runs the ApplyAdRemoval hook first.
 */
#include "app/window_life.h"

#include <chrono>

#include "app/show_request.h"
#include "routing/wildcard_pattern.h"

namespace nimbix {

WindowLife::WindowLife(WindowPort& window, ServiceTable& srv, ServiceBar& bar, Catalogue& catalogue,
                       const CommandLine& commandLine, const Clock& clock, ProgramState& state,
                       std::string supportPageAddress)
    : window_(window),
      Srv(srv),
      bar_(bar),
      catalogue_(catalogue),
      commandLine_(commandLine),
      clock_(clock),
      state_(state),
      supportPage_(std::move(supportPageAddress)) {}

void WindowLife::ShowMainWindow() {
    window_.ShowMainWindow();
}

void WindowLife::FormResize() {
    // FirstResize is cleared after the first call either way, so later resizes do nothing here.
    if (FirstResize) {
        window_.ActivateTrayIcon();
        if (commandLine_.HasHideToTray()) {
            window_.HideToTray();
        } else {
            ShowMainWindow();
        }
    }
    FirstResize = false;
}

void WindowLife::OnShowRequest(std::string_view bytes) {
    // Bytes that are not a show request are ignored and the window stays as it is.
    if (!IsShowRequest(bytes)) {
        return;
    }
    ApplyAdRemoval();
    ShowMainWindow();
}

void WindowLife::TrayClick() {
    ApplyAdRemoval();
    ShowMainWindow();
}

void WindowLife::acShowExecute() {
    ApplyAdRemoval();
    ShowMainWindow();
}

void WindowLife::acHideExecute() {
    window_.HideToTray();
}

void WindowLife::acExitExecute() {
    window_.HideToTray();
    // The flag is set before the close request so that FormCloseQuery, if the close reaches it,
    // saves and allows the close instead of hiding to the tray.
    state_.QuitRequested = true;
    window_.CloseMainWindow();
}

void WindowLife::acConfigExecute() {
    ShowMainWindow();
    // The first entry is never looked at.
    for (int i = 1; i < Srv.SrvCount; ++i) {
        // Every entry named "Settings" in any ASCII case has its button clicked, not only the
        // first match.
        if (AsciiUpper(Srv[i].Name) == "SETTINGS") {
            bar_.BClick(i);
        }
    }
}

void WindowLife::acHelpExecute() {
    window_.OpenInDefaultBrowser(supportPage_, false);
}

bool WindowLife::FormCloseQuery() {
    if (state_.QuitRequested) {
        catalogue_.SaveServiceSettings();
        return true;
    }
    window_.HideToTray();
    // A close that only hides pushes the next mail check to 100 seconds from now.
    state_.MailCheckMark = clock_.Now() + std::chrono::seconds(100);
    return false;
}

void WindowLife::FormClose() {
    window_.TrimWorkingSet();
}

void WindowLife::QueryEndSession() {
    state_.QuitRequested = true;
    catalogue_.SaveServiceSettings();
}

int WindowLife::wwwShowMessage(int senderTag, const std::string& text, int type, int result) {
    if (senderTag == 1 && Srv.SrvCount > 1) {
        // Any failure of the click is swallowed so the message box is still handled.
        try {
            bar_.BClick(1);
        } catch (...) {
        }
    }
    if (!window_.IsShownNormally()) {
        ShowMainWindow();
    }
    // A yes/no question from the general browser is never shown: the page gets "no" and a close
    // request is recorded instead.
    if (senderTag == kGeneralBrowserIndex && type == kMbYesNoQuestion) {
        state_.CloseRequest = true;
        return kIdNo;
    }
    if (type == kMbIconWarning) {
        // Warnings within one second of the last hand-off return the caller's own `result` without
        // a box; the check is two-sided, so a hand-off time up to one second ahead also counts.
        const auto sinceHandOff = clock_.Now() - state_.LastHandOffTime;
        if (sinceHandOff <= std::chrono::seconds(1) && sinceHandOff >= -std::chrono::seconds(1)) {
            return result;
        }
    }
    return window_.ShowMessageBox(text, type);
}

void WindowLife::ApplicationEventsException(const std::string& message) {
    window_.SetStatusText(1, message);
}

}  // namespace nimbix
