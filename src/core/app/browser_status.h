// What every browser reports about itself (progress, status text, title, history buttons), kept
// in its record and shown for the selected service.
#pragma once

#include <string>

#include "app/service_bar.h"
#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/window.h"

namespace nimbix {

class BrowserStatus {
  public:
    BrowserStatus(ServiceTable& Srv, ServiceBar& bar, WindowPort& window, const Clock& clock);

    void wwwProgressChange(int tag, int progress, int progressMax);
    void wwwStatusTextChange(int tag, const std::string& text);
    void wwwTitleChange(int tag, const std::string& title);
    void wwwCommandStateChange(int tag, int command, bool enabled);
    // Shows the record's progress, status text and title when it is the selected service's.
    void ShowServiceStatus(int index);
    // Keeps the title and its history of the last ten.
    void TrackServiceTitle(TSrv& r, const std::string& title);

  private:
    ServiceTable& Srv;
    ServiceBar& bar_;
    WindowPort& window_;
    const Clock& clock_;
};

}  // namespace nimbix
