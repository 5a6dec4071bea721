/*
 * Fills a web page's sign-in form with the current stored account, and may also submit it.
 * MayFillSignIn allows a page only when the caller's URL test accepts it, the scheme is https and
 * the host is a provider domain or a subdomain of one. AutofillScript builds the page script from
 * the username, the plain password and the click flag. SignInFiller unprotects the password, runs
 * the script through the Browser and wipes both texts. When the script reports a click, it updates
 * ProgramState::ReloginTime and then calls back with whether a form matched. A clickPending_ flag
 * keeps an unforced submit from starting again while one is still running.
 */
#include "accounts/autofill.h"

#include "accounts/secure_wipe.h"
#include "routing/page_scripts.h"
#include "routing/url_origin.h"
#include "routing/wildcard_pattern.h"

namespace nimbix {

// A host matches a domain exactly or as a dot-separated suffix. For "example.com", the host
// "mail.example.com" passes and "badexample.com" does not; the domain is lowercased before the
// comparison.
bool MayFillSignIn(std::string_view address, const HostSettings& hosts,
                   const std::function<bool(std::string_view)>& isSignInUrl) {
    if (!isSignInUrl(address)) {
        return false;
    }
    const std::optional<UrlOrigin> origin = ParseOrigin(address);
    if (!origin || origin->scheme != "https") {
        return false;
    }
    // Any single provider domain that matches is enough; an empty list refuses every page.
    for (const std::string& domain : hosts.ProviderDomainList()) {
        const std::string d = AsciiLower(domain);
        if (origin->host == d ||
            (origin->host.size() > d.size() &&
             origin->host.compare(origin->host.size() - d.size(), d.size(), d) == 0 &&
             origin->host[origin->host.size() - d.size() - 1] == '.')) {
            return true;
        }
    }
    return false;
}

// The script sets fields named email or username and passwd or password, and remembers a
// submit-type or "signin" element. With at least two such hits it clicks once, since p.click is
// then cleared. It returns JSON with matched and clicked. The values go in through JsonQuote, so
// quotes in them cannot end the string literal.
std::string AutofillScript(std::string_view username, std::string_view password, bool click) {
    return "(function (p) {"
           " var count = 0, submit = null, matched = false, clicked = false;"
           " for (var f = 0; f < document.forms.length; f++) {"
           "  var form = document.forms[f];"
           "  for (var e = 0; e < form.elements.length; e++) {"
           "   var el = form.elements[e], name = String(el.name || '').toLowerCase();"
           "   if (name === 'email' || name === 'username') { count++; el.value = p.user; }"
           "   if (name === 'passwd' || name === 'password') { count++; el.value = p.pass; }"
           "   var type = String(el.type || '').toLowerCase();"
           "   if (type === 'submit' || name === 'signin') { count++; submit = el; }"
           "  }"
           "  if (p.click && count >= 2 && submit) { submit.click(); clicked = true; p.click = "
           "false; }"
           "  if (count >= 2) matched = true;"
           " }"
           " return JSON.stringify({matched: matched, clicked: clicked});"
           "})({\"user\": " +
           JsonQuote(username) + ", \"pass\": " + JsonQuote(password) +
           ", \"click\": " + (click ? "true" : "false") + "});";
}

SignInFiller::SignInFiller(AccountStore& accounts, const PasswordProtection& protection,
                           const HostSettings& hosts, const Clock& clock, ProgramState& state)
    : accounts_(accounts), protection_(protection), hosts_(hosts), clock_(clock), state_(state) {}

void SignInFiller::AutofillSignIn(Browser& browser, bool forceSubmit,
                                  std::function<void(bool)> done) {
    // Every exit reports through finish, which skips an empty callback.
    auto finish = [&done](bool matched) {
        if (done) {
            done(matched);
        }
    };
    if (!accounts_.IsAccountValid() || !browser.HasDocument()) {
        return finish(false);
    }
    if (!MayFillSignIn(browser.LocationURL(), hosts_, IsSignInUrl)) {
        return finish(false);
    }
    const auto now = clock_.Now();
    // The difference is taken as an absolute value, so a ReloginTime in the future counts as
    // recent too.
    const auto sinceRelogin =
        now > state_.ReloginTime ? now - state_.ReloginTime : state_.ReloginTime - now;
    // An unforced submit happens once per relogin, also while an earlier fill is under way.
    bool click =
        (forceSubmit || (sinceRelogin < kReloginWindow && !clickPending_)) && !browser.Busy();
    if (click && !forceSubmit) {
        clickPending_ = true;
    }
    // The plain password exists only until the script text is built. The script, which contains
    // it, is wiped once RunPageScript has taken it.
    std::string password = protection_.UnprotectPassword(accounts_.Login.Password);
    std::string script = AutofillScript(accounts_.Login.Username, password, click);
    SecureWipe(password);
    // The callback may run later and captures this, click, forceSubmit and done by value. The
    // result is checked by substring against the JSON that the script builds.
    browser.RunPageScript(script, [this, click, forceSubmit, done](const std::string& result) {
        const bool clicked = result.find("\"clicked\":true") != std::string::npos;
        // Clears the flag set above only for an unforced click, so a later relogin fill can submit
        // again.
        if (click && !forceSubmit) {
            clickPending_ = false;
        }
        if (clicked) {
            // After a real submit, ReloginTime is set a day back, so later unforced fills measure
            // the relogin window from that point.
            state_.ReloginTime = clock_.Now() - std::chrono::hours(24);
        }
        if (done) {
            done(result.find("\"matched\":true") != std::string::npos);
        }
    });
    SecureWipe(script);
}

// The filler tries to sign in first. Only when no form matched, the page is not on the product
// site, its URL starts with "http" and the general browser is not on the webmail "/mail/" path
// does it prepare a compose.
void SignInFiller::AutofillOrPrepareCompose(Browser& browser, const Browser* generalBrowser) {
    Browser* target = &browser;
    AutofillSignIn(browser, false, [this, target, generalBrowser](bool matched) {
        if (matched) {
            return;
        }
        const std::string u = target->LocationURL();
        // With no general browser, g is empty, so the webmail test passes.
        const std::string g = generalBrowser != nullptr ? generalBrowser->LocationURL() : "";
        if (u.find(hosts_.ProductSiteDomain) == std::string::npos && u.rfind("http", 0) == 0 &&
            g.find(hosts_.WebmailBaseAddress() + "/mail/") == std::string::npos) {
            PrepareCompose();
        }
    });
}

}  // namespace nimbix
