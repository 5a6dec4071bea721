/*
 * Tests the sign-in autofill: which addresses may be filled, how the stored account reaches the
 * page script as JSON, when the fill also clicks submit, and when a page that is not a sign-in
 * page falls through to preparing the compose form. The fixture feeds fake file system, data
 * protector and system info into password protection and an account store, then registers a
 * command-line account. The filler runs scripts in a fake browser that records each one. The
 * shared clock and program state let a test place the relogin time, which decides whether a click
 * is sent.
 */
#include "accounts/autofill.h"

#include <gtest/gtest.h>

#include "catalog/service_table.h"
#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_data_protector.h"
#include "fake_file_system.h"
#include "fake_system_info.h"
#include "update/md5.h"

namespace nimbix {
namespace {

using std::chrono::seconds;

class AutofillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both domains count as the provider, and so do their subdomains.
        hosts.ProviderDomains = "example.com, example.net";
        // The quote and the closing script tag make the parameters test check both kinds of
        // escaping.
        std::string password = "pa\"ss</script>";
        accounts.LoadAccountList();
        accounts.RegisterCommandLineAccount("me@example.com", password);
        // Here any address containing /ServiceLogin counts as a sign-in page; MayFillSignIn adds
        // the https and provider-host checks.
        filler.IsSignInUrl = [](std::string_view url) {
            return url.find("/ServiceLogin") != std::string_view::npos;
        };
        // Counts calls so the compose test can see whether preparation ran.
        filler.PrepareCompose = [this] { ++composes; };
        // This default passes every check, so tests that leave it alone get a fill.
        browser.location = "https://accounts.example.com/ServiceLogin?continue=x";
    }
    // Looks for the click flag with the exact spacing the filler writes into its JSON parameters.
    bool Clicks(const std::string& script) {
        return script.find("\"click\": true") != std::string::npos;
    }

    testing::FakeFileSystem fs;
    testing::FakeDataProtector protector;
    testing::FakeSystemInfo system;
    PasswordProtection protection{protector, system};
    IniStore RegIni{fs, "/opt/nimbix/setting.ini"};
    AccountStore accounts{RegIni, protection, "your.name@example.com"};
    HostSettings hosts;
    testing::FakeClock clock;
    ProgramState state;
    SignInFiller filler{accounts, protection, hosts, clock, state};
    testing::FakeBrowser browser{0};
    int composes = 0;
};

// Only https is accepted, a host must end at a provider domain on a dot boundary, and the path
// must be a sign-in path.
TEST_F(AutofillTest, OnlyHttpsSignInPagesOfTheProvider) {
    const struct {
        const char* url;
        bool fill;
    } cases[] = {
        {"https://accounts.example.com/ServiceLogin?x", true},
        {"https://example.net/ServiceLogin", true},
        {"http://accounts.example.com/ServiceLogin", false},
        {"https://accounts.example.com.evil.org/ServiceLogin", false},
        {"https://notexample.com/ServiceLogin", false},
        {"https://accounts.example.com/inbox", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MayFillSignIn(c.url, hosts, filler.IsSignInUrl), c.fill) << c.url;
    }
    browser.location = "http://accounts.example.com/ServiceLogin";
    // Even a forced fill runs no script at all on a refused page.
    filler.AutofillSignIn(browser, true);
    EXPECT_TRUE(browser.scripts.empty()) << "nothing runs on pages that may not be filled";
}

TEST_F(AutofillTest, ParametersAreJsonAndThePasswordIsTheStoredOne) {
    filler.AutofillSignIn(browser, false);
    ASSERT_EQ(browser.scripts.size(), 1u);
    const std::string& script = browser.scripts[0];
    EXPECT_NE(script.find("\"user\": \"me@example.com\""), std::string::npos);
    EXPECT_NE(script.find("\"pass\": \"pa\\\"ss\\u003c/script>\""), std::string::npos) << script;
    EXPECT_FALSE(Clicks(script)) << "no relogin: fill without a click";
}

// A click is sent when the relogin time lies within the last 30 seconds, or when forced and the
// browser is not busy.
TEST_F(AutofillTest, SubmitOncePerReloginOrWhenForced) {
    // Ten seconds later is inside the window, and the reported click moves the relogin time a day
    // back so no second click follows.
    state.ReloginTime = clock.now;
    clock.Advance(seconds(10));
    browser.scriptResult = "{\"matched\":true,\"clicked\":true}";
    filler.AutofillSignIn(browser, false);
    EXPECT_TRUE(Clicks(browser.scripts.back()));
    EXPECT_EQ(state.ReloginTime, clock.now - std::chrono::hours(24));
    filler.AutofillSignIn(browser, false);
    EXPECT_FALSE(Clicks(browser.scripts.back())) << "not again";

    state.ReloginTime = clock.now - seconds(31);
    filler.AutofillSignIn(browser, false);
    EXPECT_FALSE(Clicks(browser.scripts.back())) << "outside the 30 seconds";

    filler.AutofillSignIn(browser, true);
    EXPECT_TRUE(Clicks(browser.scripts.back())) << "forced";
    browser.busy = true;
    filler.AutofillSignIn(browser, true);
    EXPECT_FALSE(Clicks(browser.scripts.back())) << "never while the page loads";
}

// The calendar page is no sign-in page, so the compose form is prepared once in the general
// browser.
TEST_F(AutofillTest, PagesThatAreNoSignInPrepareTheComposeForm) {
    testing::FakeBrowser www(kGeneralBrowserIndex);
    browser.location = "https://www.example.com/calendar/";
    filler.AutofillOrPrepareCompose(browser, &www);
    EXPECT_EQ(composes, 1);
    www.location = hosts.WebmailBaseAddress() + "/mail/?view=cm";
    filler.AutofillOrPrepareCompose(browser, &www);
    EXPECT_EQ(composes, 1) << "already in the general browser";
    browser.location = "https://accounts.example.com/ServiceLogin";
    browser.scriptResult = "{\"matched\":true,\"clicked\":false}";
    www.location = "about:blank";
    // A matched sign-in page is filled and the compose step is skipped.
    filler.AutofillOrPrepareCompose(browser, &www);
    EXPECT_EQ(composes, 1) << "a filled sign-in page stops there";
}

}  // namespace
}  // namespace nimbix
