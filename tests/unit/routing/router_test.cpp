#include "routing/router.h"

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace nimbix {
namespace {

class RouterTest : public ::testing::Test, protected testing::CoreFixture {
  protected:
    void SetUp() override {
        WriteBuiltinCatalogue();
        Settings() = "[~Calendar]\nIgnoreURL0=/blocked/\n[~Drive]\nEnable=1\n";
        catalogue.LoadCatalogue();
        router.SetGeneralBrowser(&www);
        router.SettingsUrl = [this] { return catalogue.ReadCatalogueValue("SETTINGS", "URL"); };
        router.PostStateReport = [this](const std::string& url, int tag) {
            posts.push_back(url);
            page.PostStateReport(url, window.BrowserOf(tag));
        };
        bar.BClick(calendar);  // the current service
        window.opened.clear();
    }
    bool Navigate(int tag, const std::string& url, bool topLevel = true) {
        const std::string location = tag < 0 ? www.location : window.BrowserOf(tag).location;
        return router.wwwBeforeNavigate2(tag, url, topLevel, location);
    }

    const int calendar = 3;
    const int drive = 4;
    testing::FakeBrowser www{kGeneralBrowserIndex};
    CommandChannel commands{Srv, {}};
    Router router{Srv, bar, window, clock, state, hosts, page, commands};
    std::vector<std::string> posts;
};

TEST_F(RouterTest, TopLevelNavigationsGoToTheirOwner) {
    // Another service's address switches to that service's tab.
    EXPECT_TRUE(Navigate(calendar, "https://docs.example.com/document/d/1"));
    EXPECT_EQ(ActiveServiceIndex(Srv, true), drive);
    EXPECT_EQ(window.BrowserOf(drive).location, "https://docs.example.com/document/d/1");

    bar.BClick(calendar);
    // An address of the current service stays; so do sign-in pages.
    EXPECT_FALSE(Navigate(calendar, "https://www.example.com/calendar/render"));
    EXPECT_FALSE(Navigate(calendar, "https://accounts.example.com/ServiceLogin?continue=x"));
    EXPECT_FALSE(Navigate(calendar, "https://elsewhere.org/Login?x=1"));
    // Frames stay where they are.
    EXPECT_FALSE(Navigate(calendar, "https://docs.example.com/x", false));
    // A service that is not the current one is never routed away.
    EXPECT_FALSE(Navigate(0, "https://docs.example.com/x"));
    EXPECT_FALSE(Navigate(kGeneralBrowserIndex, "https://docs.example.com/x"));
    EXPECT_EQ(ActiveServiceIndex(Srv, true), calendar);
    EXPECT_TRUE(window.opened.empty());

    // A foreign address goes to the default browser, once; Ctrl opens it in the background.
    window.ctrlDown = true;
    EXPECT_TRUE(Navigate(calendar, "https://elsewhere.org/page"));
    EXPECT_EQ(window.opened, std::vector<std::string>{"https://elsewhere.org/page"});
    EXPECT_TRUE(window.openedInBackground);
    EXPECT_EQ(state.LastHandOffTime, clock.now);
}

TEST_F(RouterTest, RefusedAndExcludedAddresses) {
    EXPECT_TRUE(Navigate(calendar, "https://www.example.com/blocked/ad"));
    EXPECT_EQ(window.balloons.back(), "Access denied: https://www.example.com/blocked/ad");
    // Frames are refused too.
    EXPECT_TRUE(Navigate(calendar, "https://x.org/blocked/", false));
    const char* neverHandedOver[] = {
        "https://www.example.com/accounts/logout?x",
        "https://mail.example.com/accounts/Login",
        "http://www.example.com/x/SetSID?y",
        "https://other.org/accounts/logout2x",
        "https://nimbix.example.org/update/?Now=1",
        "ftp://files.example.org/",
        "mailto:someone@example.org",
    };
    for (const char* url : neverHandedOver) {
        EXPECT_FALSE(router.OpenExternally(url)) << url;
    }
    EXPECT_TRUE(window.opened.empty());
}

TEST_F(RouterTest, SettingsVisitsArePostedWithTheReport) {
    const int settings = Srv.SrvCount - 1;
    const std::string url = Srv[settings].URL;
    EXPECT_TRUE(Navigate(settings, url));
    ASSERT_EQ(posts, std::vector<std::string>{url + "&poststatus=sending"});
    testing::FakeBrowser& browser = window.BrowserOf(settings);
    EXPECT_EQ(browser.lastHeaders, "Content-Type: application/x-www-form-urlencoded\r\n");
    const std::string& body = browser.lastPostData;
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), '\0') << "one zero byte after the report";
    EXPECT_EQ(body.size(), page.StateReport().size() + 1);
    EXPECT_EQ(body.rfind("&lang=", 0), 0u);
    EXPECT_NE(
        body.find("&Srv_Count=22&AutoStart=-1&Name_0=Gmail&Caption_0=Gmail&Start_0=-1&Enable_0=-1"),
        std::string::npos);
    EXPECT_NE(body.find("&Name_1=GooglePlus&Caption_1=Google+&Start_1=0&Enable_1=-1"),
              std::string::npos)
        << "values are not encoded";
    // The posted navigation is not posted again; a frame of the page posts too.
    EXPECT_FALSE(Navigate(settings, url + "&poststatus=sending"));
    EXPECT_TRUE(Navigate(calendar, url, false));
    EXPECT_EQ(posts.size(), 2u);
}

TEST_F(RouterTest, NewWindows) {
    // Another service's page: switch there, matched without the query.
    EXPECT_EQ(router.wwwNewWindow3(calendar, "https://docs.example.com/d?usp=1"),
              NewWindowTarget::kRefused);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), drive);
    bar.BClick(calendar);
    // A foreign page: the default browser.
    EXPECT_EQ(router.wwwNewWindow3(calendar, "https://elsewhere.org/?q=1"),
              NewWindowTarget::kRefused);
    EXPECT_EQ(window.opened.back(), "https://elsewhere.org/?q=1");
    // The service's own page and "javascript:''": the popup.
    EXPECT_EQ(router.wwwNewWindow3(calendar, "https://www.example.com/calendar/event?x"),
              NewWindowTarget::kPopup);
    EXPECT_EQ(router.wwwNewWindow3(0, "javascript:''"), NewWindowTarget::kPopup);
    // Nothing usable: left to the engine.
    EXPECT_EQ(router.wwwNewWindow3(calendar, "about:blank"), NewWindowTarget::kEngineDefault);
    EXPECT_EQ(router.wwwNewWindow3(calendar, ""), NewWindowTarget::kEngineDefault);
    // A non-web address takes the last hovered link of the current service.
    Srv[calendar].LastStatusText = "https://elsewhere.org/hovered";
    EXPECT_EQ(router.wwwNewWindow3(calendar, "file:///etc/passwd"), NewWindowTarget::kRefused);
    EXPECT_EQ(window.opened.back(), "https://elsewhere.org/hovered");
    Srv[calendar].LastStatusText.clear();
    const std::size_t opened = window.opened.size();
    EXPECT_EQ(router.wwwNewWindow3(calendar, "file:///etc/passwd"), NewWindowTarget::kRefused);
    EXPECT_EQ(window.opened.size(), opened) << "handed to nobody";
    // The compose form: from another service into the general browser with the signature.
    const std::string compose = "https://mail.example.com/mail/?view=cm&fs=1&to=a@b.c";
    EXPECT_EQ(router.wwwNewWindow3(calendar, compose), NewWindowTarget::kRefused);
    EXPECT_EQ(state.PendingUrl, compose + router.SignatureSuffix());
    EXPECT_EQ(window.activePage, kGeneralPage);
    router.OnSecondTick();
    EXPECT_EQ(www.location, compose + router.SignatureSuffix());
    // ... and from the webmail itself into the general browser as it is.
    EXPECT_EQ(router.wwwNewWindow3(0, compose), NewWindowTarget::kGeneralBrowser);
    // Refused texts refuse windows too.
    EXPECT_EQ(router.wwwNewWindow3(calendar, "https://x.org/blocked/"), NewWindowTarget::kRefused);
}

TEST_F(RouterTest, VideoAddressesKeepTheirQuery) {
    Settings().clear();
    Srv[12].Button.Visible = true;  // YouTube
    EXPECT_EQ(router.wwwNewWindow3(calendar, "http://www.examplevideo.com/?v=1"),
              NewWindowTarget::kRefused);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 12);
}

TEST_F(RouterTest, GeneralBrowserClosesOnTheNextTick) {
    EXPECT_FALSE(router.wwwCloseQuery());
    EXPECT_TRUE(state.CloseRequest);
    router.OnSecondTick();
    EXPECT_FALSE(state.CloseRequest);
    // The connecting page first, then (same tick) the closing page it was waiting for.
    EXPECT_EQ(www.navigations, (std::vector<std::string>{kConnectingPage, kClosingPage}));
    EXPECT_TRUE(state.PendingUrl.empty());
    EXPECT_EQ(ActiveServiceIndex(Srv, true), calendar) << "\"NotShowWWW\" keeps the page";
    EXPECT_EQ(window.trims, 1);
}

TEST_F(RouterTest, HiddenOwnerIsShownWhenSwitchedTo) {
    const int wallet = 10;
    ASSERT_FALSE(Srv[wallet].Button.Visible);
    EXPECT_TRUE(router.SwitchToOwningService("https://wallet.example.com/x",
                                             "https://wallet.example.com/x"));
    EXPECT_TRUE(Srv[wallet].Button.Visible);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), wallet);
}

}  // namespace
}  // namespace nimbix
