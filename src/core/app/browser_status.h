// What every browser reports about itself (progress, status text, title, history buttons), kept
// in its record and shown for the selected service.
#pragma once

#include <string>

#include "app/program_state.h"
#include "app/service_bar.h"
#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/window.h"

namespace nimbix {

class BrowserStatus {
  public:
    static constexpr std::chrono::seconds kFlashInterval{3};
    static constexpr std::chrono::seconds kUnreadChangeCheckDelay{2};

    BrowserStatus(ServiceTable& Srv, ServiceBar& bar, WindowPort& window, const Clock& clock,
                  ProgramState& state);

    void wwwProgressChange(int tag, int progress, int progressMax);
    void wwwStatusTextChange(int tag, const std::string& text);
    void wwwTitleChange(int tag, const std::string& title);
    void wwwCommandStateChange(int tag, int command, bool enabled);
    // The engine's error page is never shown; the service's caption turns red.
    bool wwwNavigateError(int tag);
    void wwwClick(int tag, MouseButton button);
    // Shows the record's progress, status text and title when it is the selected service's.
    void ShowServiceStatus(int index);
    // Keeps the title and its history of the last ten, then the two title rules: a calendar
    // page that flashes its title comes forward, and a change of the unread count in the webmail
    // title brings the next mail check forward.
    void TrackServiceTitle(int tag, const std::string& title);

  private:
    ServiceTable& Srv;
    ServiceBar& bar_;
    WindowPort& window_;
    const Clock& clock_;
    ProgramState& state_;
};

}  // namespace nimbix
