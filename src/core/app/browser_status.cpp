/*
 * Takes the engine events of each service browser by tag and keeps progress, status, titles and
 * history-button state in that service's record. The status bar and caption are refreshed only
 * when the tag belongs to the active service. Title changes also drive two rules: one can select a
 * service, the other moves the next mail check forward through the shared program state.
 */
#include "app/browser_status.h"

#include <cmath>

#include "routing/wildcard_pattern.h"

namespace nimbix {

BrowserStatus::BrowserStatus(ServiceTable& srv, ServiceBar& bar, WindowPort& window,
                             const Clock& clock, ProgramState& state)
    : Srv(srv), bar_(bar), window_(window), clock_(clock), state_(state) {}

void BrowserStatus::wwwProgressChange(int tag, int progress, int progressMax) {
    int p = 0;
    if (progressMax != 0) {
        // Rounds to the nearest percent and shows 0 when the engine gives no maximum; for example,
        // 37 of 50 gives 74.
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
        // When the status text goes empty, LastStatusText still holds the last non-empty text.
        r.LastStatusText = text;
    }
    ShowServiceStatus(tag);
}

void BrowserStatus::wwwTitleChange(int tag, const std::string& title) {
    TrackServiceTitle(tag, title);
    ShowServiceStatus(tag);
}

void BrowserStatus::wwwCommandStateChange(int tag, int command, bool enabled) {
    if (tag < 0) {
        return;
    }
    // Command 1 updates the forward button and command 2 the back button; any other command is
    // ignored.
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
    // A title starting with about: shows the fixed program caption instead.
    window_.SetWindowCaption(r.Title.rfind("about:", 0) == 0 ? "Nimbix" : r.Title);
}

void BrowserStatus::TrackServiceTitle(int tag, const std::string& title) {
    TSrv& r = Srv[tag];
    r.Title = title;
    // Shifts the ten-entry history down by one and drops the oldest, so index 0 holds the newest
    // title and its time.
    for (std::size_t k = 9; k >= 1; --k) {
        r.TitleHistory[k] = r.TitleHistory[k - 1];
        r.TitleTime[k] = r.TitleTime[k - 1];
    }
    r.TitleHistory[0] = title;
    r.TitleTime[0] = clock_.Now();

    const std::string name = AsciiUpper(r.Name);
    const auto& h = r.TitleHistory;
    const auto& t = r.TitleTime;
    auto within = [](TimePoint a, TimePoint b) { return (a > b ? a - b : b - a) < kFlashInterval; };
    // A title sequence A, B, A with each change less than three seconds apart counts as flashing.
    // The service's button is then clicked unless that service is already active, and the main
    // window is shown if it is not shown normally.
    if (name == "CALENDAR" && h[0] == h[2] && h[0] != h[1] && within(t[0], t[1]) &&
        within(t[1], t[2])) {
        const int active = ActiveServiceIndex(Srv, bar_.TimerPanEnabled);
        if (Srv[active].Name != r.Name && tag >= 0) {
            bar_.BClick(tag);
        }
        if (!window_.IsShownNormally()) {
            window_.ShowMainWindow();
        }
    }
    if (name == "GMAIL" && h[0] != h[1]) {
        const int a = FindMask(h[0], "(~");
        const int b = FindMask(h[1], "(~");
        // When the mask position differs between the newest two titles, a mail check is scheduled
        // two seconds later and the older history entries are overwritten with the newest title.
        if (a != b) {
            state_.MailCheckMark = clock_.Now() + kUnreadChangeCheckDelay;
            for (std::size_t k = 1; k < 10; ++k) {
                r.TitleHistory[k] = h[0];
            }
        }
    }
}

bool BrowserStatus::wwwNavigateError(int tag) {
    if (tag >= 0) {
        Srv[tag].Button.Color = CaptionColor::kRed;
    }
    return true;
}

void BrowserStatus::wwwClick(int, MouseButton button) {
    if (button == MouseButton::kMiddle) {
        window_.SetWindowCaption("mbMiddle");
    }
}

}  // namespace nimbix
