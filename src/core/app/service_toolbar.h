// The per-service toolbar's commands (restart, refresh, stop, back, forward) and stopping every
// service but one.
#pragma once

#include <chrono>

#include "app/program_state.h"
#include "app/service_bar.h"
#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/window.h"

namespace nimbix {

class ServiceToolbar {
  public:
    // How long UnloadOtherServices waits for the browsers to become idle at most.
    static constexpr std::chrono::seconds kIdleWaitLimit{10};

    ServiceToolbar(ServiceTable& Srv, ServiceBar& bar, WindowPort& window, const Clock& clock,
                   ProgramState& state);

    // The two browsers of the window itself, blanked by UnloadOtherServices.
    void SetWindowBrowsers(Browser* www, Browser* wwwUpdate);

    void bRestartClick();
    void bRefreshClick();
    // byClick: the toolbar's button (not a call from UnloadOtherServices).
    void bUnloadClick(bool byClick);
    // fromBar: the bar's own back/forward button, which works on the selected service.
    void bBackClick(bool fromBar);
    void bForwardClick(bool fromBar);
    // Stops every service but keepIndex (-1: all) and blanks the window's two browsers; with
    // waitIdle, returns when they are all idle on an "about:" page (or after kIdleWaitLimit).
    void UnloadOtherServices(int keepIndex, bool waitIdle);

    static bool IsBrowserBusy(const Browser& browser);
    static std::string ClosedPage(const std::string& name);

  private:
    Browser* HistoryBrowser(bool fromBar) const;

    ServiceTable& Srv;
    ServiceBar& bar_;
    WindowPort& window_;
    const Clock& clock_;
    ProgramState& state_;
    Browser* www_ = nullptr;
    Browser* wwwUpdate_ = nullptr;
};

}  // namespace nimbix
