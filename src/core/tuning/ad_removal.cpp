/*
 * Builds a page script that adds or removes style rules hiding parts of the webmail page, and runs
 * it on the webmail browser at most once per pause. AdRulesTime records the last time the script
 * reported a change, and ADClick clears that pause before applying.
 */
#include "tuning/ad_removal.h"

#include "routing/page_scripts.h"

namespace nimbix {

std::string AdRemovalScript(bool on) {
    // The parameters are passed as a JSON object literal after the function text. The removal step
    // deletes the same index "made" times, so with last = 10 and made = 3 it removes index 8 three
    // times, taking out rules 8, 9 and 10 as the later ones shift down.
    return std::string(
               "(function (p) { try {"
               " if (window.frames.length <= 3 || !document.styleSheets.length) return 'unchanged';"
               " var sheet = document.styleSheets[0], rules = sheet.cssRules, last = rules.length "
               "- 1;"
               " if (last < 1) return 'unchanged';"
               " var present = String(rules[last].selectorText || "
               "'').toLowerCase().indexOf(p.marker) >= 0;"
               " var root = document.documentElement;"
               " if (p.on && !present) {"
               "  var before = rules.length;"
               "  for (var i = 0; i < p.rules.length; i++) sheet.addRule(p.rules[i][0], "
               "p.rules[i][1]);"
               "  root.setAttribute('data-nx-ad-rules', String(sheet.cssRules.length - before));"
               "  return 'added';"
               " }"
               " var made = parseInt(root.getAttribute('data-nx-ad-rules') || '0', 10);"
               " if (!p.on && present && made > 0 && last >= made - 1) {"
               "  for (var k = 0; k < made; k++) sheet.removeRule(last - made + 1);"
               "  root.removeAttribute('data-nx-ad-rules');"
               "  return 'removed';"
               " }"
               " return 'unchanged';"
               " } catch (e) { return 'unchanged'; } })({\"on\": ") +
           (on ? "true" : "false") + ", \"marker\": " + JsonQuote(kAdMarker) + ", \"rules\": [[" +
           JsonQuote(
               ".Bu .oM,.Bu .u8,div[class*=\"nH nn\"] div.mn,div[class*=\"nH nn\"] div.ma,"
               "div[class*=\"T0 pp\"] div.pY,div.nH.OH0apf,td.Bu div.hx div.PS") +
           ", \"display: none;\"], [" + JsonQuote("div.no div.eJ,div.no div[class*=\"Ar As\"]") +
           ", \"width:60% !important;\"]]});";
}

void AdRemoval::ApplyAdRemoval(int activeService, Browser* webmail, bool checked) {
    if (activeService != 0 || webmail == nullptr || !webmail->HasDocument()) {
        return;
    }
    const TimePoint now = clock_.Now();
    // The difference is taken either way round, so a clock that moves backwards also counts toward
    // the pause.
    if ((now > AdRulesTime ? now - AdRulesTime : AdRulesTime - now) < kPause) {
        return;
    }
    // Only "added" or "removed" restarts the pause, so a page that reported "unchanged" is tried
    // again on the next call.
    webmail->RunPageScript(AdRemovalScript(checked), [this](const std::string& result) {
        if (result == "added" || result == "removed") {
            AdRulesTime = clock_.Now();
        }
    });
}

void AdRemoval::ADClick(int activeService, Browser* webmail, bool checked) {
    // Setting the last change a day back makes the pause check pass at once.
    AdRulesTime = clock_.Now() - std::chrono::hours(24);
    ApplyAdRemoval(activeService, webmail, checked);
}

}  // namespace nimbix
