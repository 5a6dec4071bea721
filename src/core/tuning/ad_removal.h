// Hiding the webmail page's advertisement areas with style rules added to its first style
// sheet, and taking out exactly the rules that were added when the check box is cleared.
#pragma once

#include <string>

#include "ports/browser.h"
#include "ports/clock.h"

namespace nimbix {

inline constexpr const char* kAdMarker = "div.no div[class*=";

// The page script: on: adds the two rule lists unless the marker rule is the last rule (and
// remembers how many rules the engine made of them); off: removes those rules when present.
// Pages with 3 frames or fewer, or fewer than 2 rules, are left alone. Returns "added",
// "removed" or "unchanged".
std::string AdRemovalScript(bool on);

class AdRemoval {
  public:
    static constexpr std::chrono::seconds kPause{2};

    explicit AdRemoval(const Clock& clock) : clock_(clock) {}

    // Applies the check box's state to the webmail page while the webmail is the active service.
    void ApplyAdRemoval(int activeService, Browser* webmailBrowser, bool checked);
    // The check box was clicked: act at once, whatever the pause.
    void ADClick(int activeService, Browser* webmailBrowser, bool checked);

    TimePoint AdRulesTime{};

  private:
    const Clock& clock_;
};

}  // namespace nimbix
