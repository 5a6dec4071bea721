// The main window's life: first show or start in the tray, tray and menu actions, the show
// request of a second start, closing and quitting, message boxes raised by pages, and errors that
// escape an event handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/program_state.h"
#include "app/service_bar.h"
#include "catalog/catalogue.h"
#include "catalog/command_line.h"
#include "ports/clock.h"
#include "ports/window.h"

namespace nimbix {

// Message box types and answers the pages' dialogs use.
inline constexpr int kMbOk = 0;
inline constexpr int kMbOkCancel = 1;
inline constexpr int kMbYesNoQuestion = 36;
inline constexpr int kMbIconWarning = 48;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdNo = 7;

class WindowLife {
  public:
    WindowLife(WindowPort& window, ServiceTable& Srv, ServiceBar& bar, Catalogue& catalogue,
               const CommandLine& commandLine, const Clock& clock, ProgramState& state,
               std::string supportPageAddress);

    // The first-resize step (runs once): tray icon on, then the tray or the window.
    void FormResize();
    // Bytes received from a second start.
    void OnShowRequest(std::string_view bytes);
    void TrayClick();
    void acShowExecute();
    void acHideExecute();
    void acExitExecute();
    void acConfigExecute();
    void acHelpExecute();
    // True when the window may close (the user quits); otherwise it goes to the tray.
    bool FormCloseQuery();
    void FormClose();
    // The session ends: save, then the caller ends the process.
    void QueryEndSession();
    // A page's message box: returns the answer the page gets.
    int wwwShowMessage(int senderTag, const std::string& text, int type, int result);
    // An error escaped an event handler: it goes to status panel 1 and the program goes on.
    void ApplicationEventsException(const std::string& message);

    bool FirstResize = true;
    std::function<void()> ApplyAdRemoval = [] {};

  private:
    void ShowMainWindow();

    WindowPort& window_;
    ServiceTable& Srv;
    ServiceBar& bar_;
    Catalogue& catalogue_;
    const CommandLine& commandLine_;
    const Clock& clock_;
    ProgramState& state_;
    std::string supportPage_;
};

}  // namespace nimbix
