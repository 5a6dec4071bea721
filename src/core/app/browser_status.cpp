#include "app/browser_status.h"

#include <cmath>

namespace nimbix {

BrowserStatus::BrowserStatus(ServiceTable& srv, ServiceBar& bar, WindowPort& window,
                             const Clock& clock)
    : Srv(srv), bar_(bar), window_(window), clock_(clock) {}

void BrowserStatus::wwwProgressChange(int tag, int progress, int progressMax) {
    int p = 0;
    if (progressMax != 0) {
        p = static_cast<int>(std::nearbyint(100.0 * progress / progressMax));
    }
    if (p > 100) {
        p = 100;
    }
    Srv[tag].Progress = p;
    ShowServiceStatus(tag);
}

void BrowserStatus::wwwStatusTextChange(int tag, const std::string& text) {
    TSrv& r = Srv[tag];
    r.StatusText = text;
    if (!text.empty()) {
        r.LastStatusText = text;
    }
    ShowServiceStatus(tag);
}

void BrowserStatus::wwwTitleChange(int tag, const std::string& title) {
    TrackServiceTitle(Srv[tag], title);
    ShowServiceStatus(tag);
}

void BrowserStatus::wwwCommandStateChange(int tag, int command, bool enabled) {
    if (tag < 0) {
        return;
    }
    if (command == 1) {
        Srv[tag].CanForward = enabled;
    } else if (command == 2) {
        Srv[tag].CanBack = enabled;
    }
}

void BrowserStatus::ShowServiceStatus(int index) {
    if (index != ActiveServiceIndex(Srv, bar_.TimerPanEnabled)) {
        return;
    }
    const TSrv& r = Srv[index];
    window_.SetStatusText(1, r.StatusText);
    window_.SetStatusText(0, std::to_string(r.Progress) + "%");
    window_.SetWindowCaption(r.Title.rfind("about:", 0) == 0 ? "Nimbix" : r.Title);
}

void BrowserStatus::TrackServiceTitle(TSrv& r, const std::string& title) {
    r.Title = title;
    for (int k = 9; k >= 1; --k) {
        r.TitleHistory[static_cast<std::size_t>(k)] =
            r.TitleHistory[static_cast<std::size_t>(k - 1)];
        r.TitleTime[static_cast<std::size_t>(k)] = r.TitleTime[static_cast<std::size_t>(k - 1)];
    }
    r.TitleHistory[0] = title;
    r.TitleTime[0] = clock_.Now();
}

}  // namespace nimbix
