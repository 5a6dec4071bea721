// Filling the provider's sign-in forms with the current account, and submitting them when the
// user asked for it (a saved account, or a relogin within the last 30 seconds).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "accounts/account_store.h"
#include "app/program_state.h"
#include "catalog/host_settings.h"
#include "ports/browser.h"
#include "ports/clock.h"

namespace nimbix {

// Only https pages of the provider's own domains that are sign-in pages are ever filled.
bool MayFillSignIn(std::string_view address, const HostSettings& hosts,
                   const std::function<bool(std::string_view)>& isSignInUrl);

// The page script: walks every form's elements in document order, fills "email"/"username"
// and "passwd"/"password" fields, remembers the last submit element (type "submit" or name
// "signin"), counts across forms, and clicks after a form once the count reaches 2 when
// `click` is set. Returns JSON {"matched": bool, "clicked": bool}.
std::string AutofillScript(std::string_view username, std::string_view password, bool click);

class SignInFiller {
  public:
    static constexpr std::chrono::seconds kReloginWindow{30};

    SignInFiller(AccountStore& accounts, const PasswordProtection& protection,
                 const HostSettings& hosts, const Clock& clock, ProgramState& state);

    // Fills the browser's sign-in page; `done` (optional) gets whether two elements matched.
    void AutofillSignIn(Browser& browser, bool forceSubmit,
                        std::function<void(bool matched)> done = nullptr);
    // The page-loaded hook: fill, or else prepare the compose form in the general browser.
    void AutofillOrPrepareCompose(Browser& browser, const Browser* generalBrowser);

    std::function<bool(std::string_view url)> IsSignInUrl = [](std::string_view) { return false; };
    std::function<void()> PrepareCompose = [] {};

  private:
    AccountStore& accounts_;
    const PasswordProtection& protection_;
    const HostSettings& hosts_;
    const Clock& clock_;
    ProgramState& state_;
    bool clickPending_ = false;
};

}  // namespace nimbix
