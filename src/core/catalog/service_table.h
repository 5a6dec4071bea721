// The service records: one per catalogue service at indexes 0..SrvCount-1 (at most 101), the
// general browser's record at -1 and the hidden browser's at -2; -3..-5 are spare.
#pragma once

#include <array>
#include <string>

#include "ports/browser.h"
#include "ports/clock.h"

namespace nimbix {

enum class CaptionColor { kBlack, kGrey, kBlue, kRed };

// A service's button on the bar, as the bar shows it.
struct ServiceButton {
    bool Exists = false;
    bool Visible = false;
    bool Down = false;
    bool AutoGray = false;  // the service is not loaded
    int Left = 0;
    int Height = 0;
    std::string Caption;
    bool HasGlyph = false;     // large button with the service's icon
    bool TextAtBottom = true;  // large buttons: text under the icon; small ones: centred
    CaptionColor Color = CaptionColor::kBlue;
};

struct TSrv {
    std::string Name;
    std::string URL;
    std::array<std::string, 10> SubURL;
    std::array<std::string, 10> ExtURL;
    std::array<std::string, 10> IgnoreURL;
    std::string Caption;
    std::string Ico;
    bool Start = false;
    int Progress = 0;
    std::string StatusText;
    std::string LastStatusText;
    std::string Title;
    std::array<std::string, 10> TitleHistory;
    std::array<TimePoint, 10> TitleTime{};
    ServiceButton Button;
    int PosNum = 0;
    int Tab = -1;  // page index in the page area, -1 for none
    ::nimbix::Browser* Browser = nullptr;
    bool CanBack = false;
    bool CanForward = false;
};

inline constexpr int kMinServiceIndex = -5;
inline constexpr int kMaxServiceIndex = 100;
inline constexpr int kMaxServices = kMaxServiceIndex + 1;
inline constexpr int kGeneralBrowserIndex = -1;
inline constexpr int kUpdateBrowserIndex = -2;

class ServiceTable {
  public:
    // REQUIRES: kMinServiceIndex <= i <= kMaxServiceIndex (throws std::out_of_range otherwise).
    TSrv& operator[](int i);
    const TSrv& operator[](int i) const;

    static bool IsValidIndex(int i) { return i >= kMinServiceIndex && i <= kMaxServiceIndex; }

    int SrvCount = 0;

  private:
    std::array<TSrv, kMaxServiceIndex - kMinServiceIndex + 1> records_;
};

// The selected service: the highest index whose button is visible and down; -1 for none, and
// always -1 while the bar timer is not yet running.
int ActiveServiceIndex(const ServiceTable& Srv, bool barTimerRunning);

}  // namespace nimbix
