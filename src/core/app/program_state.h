// Program-wide values that several subsystems read, each with the one subsystem that owns it.
#pragma once

#include <string>

#include "ports/clock.h"

namespace nimbix {

struct ProgramState {
    // Unread-mail check: when the next feed request is due; whether the webmail's compose view is
    // open; whether the one-second tick runs.
    TimePoint MailCheckMark{};
    bool WebmailComposeOpen = false;
    bool TimerUpdateEnabled = true;
    // Routing: when the last address was handed to the default browser, the address waiting for
    // the general browser, and whether the general browser was asked to close.
    TimePoint LastHandOffTime{};
    std::string PendingUrl;
    bool CloseRequest = false;
    // Sign-in: when the last relogin began (an unforced fill submits within 30 s of it).
    TimePoint ReloginTime{};
    // Main window: the user asked to quit (only ever goes from false to true).
    bool QuitRequested = false;
};

}  // namespace nimbix
