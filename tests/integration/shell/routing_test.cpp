/*
 * Tests how a full shell instance routes links, how it reports its state to the settings page and
 * obeys that page, and how it shows window.open popups. RoutingTest::Start must come first in each
 * test. It makes the folder, seeds setting.ini when given text, starts the instance and waits
 * until both mail and the settings page, which is the last service, have loaded. The remaining
 * helpers open the calendar's link page, run scripts on the settings page, read an element's
 * style.display and click an element by id.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <fstream>

#include "gui/app/service_bar_widget.h"
#include "platform/qt/qt_browser.h"
#include "shell_environment.h"

namespace nimbix::testing {
namespace {

namespace fs = std::filesystem;

std::string WwwUrl(const std::string& path) {
    return "https://www.sandbox.localhost:" + std::to_string(Sandbox().HttpsPort()) + path;
}

class RoutingTest : public ::testing::Test {
  protected:
    // An empty string writes no setting.ini, so the instance starts with its defaults.
    void Start(const std::string& settings = "") {
        folder_ = TestFolder();
        if (!settings.empty()) {
            std::ofstream(folder_ / "setting.ini") << settings;
        }
        nimbix_ = std::make_unique<ShellInstance>(folder_);
        ASSERT_TRUE(WaitFor([&] {
            return core().Srv[0].Title == SandboxProvider::kWebmailTitle &&
                   core().Srv[Settings()].Title == SandboxProvider::kSettingsTitle;
        }));
    }
    NimbixCore& core() { return nimbix_->core(); }
    TNimbixForm& form() { return nimbix_->form(); }
    // The settings page is always the last service: with SrvCount services its index is SrvCount -
    // 1.
    int Settings() { return core().Srv.SrvCount - 1; }
    QtBrowser* Calendar() { return form().ServiceBrowser(3); }
    void OpenCalendarLinks() {
        // Activates the calendar before loading the links page into it.
        form().bar()->ButtonOf(3)->click();
        Calendar()->Navigate(WwwUrl("/calendar/links"));
        ASSERT_TRUE(WaitFor([&] { return core().Srv[3].Title == "Calendar links"; }));
    }
    QVariant SettingsScript(const std::string& script) {
        return RunScript(form().ServiceBrowser(Settings())->view(), script);
    }
    std::string Display(const std::string& id) {
        return SettingsScript("document.getElementById('" + id + "').style.display")
            .toString()
            .toStdString();
    }
    void ClickOnSettingsPage(const std::string& id) {
        SettingsScript("document.getElementById('" + id + "').click(); 1");
    }

    fs::path folder_;
    std::unique_ptr<ShellInstance> nimbix_;
};

TEST_F(RoutingTest, LinksGoToTheirServiceToTheDefaultBrowserOrNowhere) {
    // The ~Calendar section lists a URL prefix that the calendar must refuse to open.
    Start("[~Calendar]\nIgnoreURL0=/calendar/blocked/\n");
    OpenCalendarLinks();

    RunScript(Calendar()->view(), "document.getElementById('docs').click(); 1");
    EXPECT_TRUE(WaitFor([&] { return core().ActiveServiceIndex() == 4; }))
        << "Drive owns the document";
    EXPECT_TRUE(WaitFor([&] { return core().Srv[4].Title == "Sandbox Document"; }));
    EXPECT_EQ(core().Srv[3].Title, "Calendar links") << "the calendar stays where it was";

    // Clicking the calendar button again makes it the active service after the jump to Drive.
    form().bar()->ButtonOf(3)->click();
    RunScript(Calendar()->view(), "document.getElementById('foreign').click(); 1");
    // A link that no service owns goes to openExternally, which the instance records in opened.
    EXPECT_TRUE(WaitFor([&] { return !nimbix_->opened.empty(); }));
    EXPECT_EQ(nimbix_->opened.front().find("https://elsewhere.localhost:"), 0u);
    EXPECT_EQ(core().ActiveServiceIndex(), 3);

    RunScript(Calendar()->view(), "document.getElementById('blocked').click(); 1");
    EXPECT_TRUE(WaitFor(
        [&] { return form().LastBalloon().startsWith(QStringLiteral("Access denied: ")); }));
    EXPECT_EQ(core().Srv[3].Title, "Calendar links");
    // The blocked link opened nothing: opened still holds only the foreign link.
    EXPECT_EQ(nimbix_->opened.size(), 1u);
}

TEST_F(RoutingTest, TheSettingsPageGetsTheReportAndDrivesTheProgram) {
    Start();
    // The visit arrived as a POST (the engine may ask for other things, such as an icon).
    const std::vector<server::HttpRequest> requests = nimbix_->ServerRequests();
    // Searches from the end, so the newest POST is the one examined.
    auto found = std::find_if(requests.rbegin(), requests.rend(),
                              [](const server::HttpRequest& r) { return r.method == "POST"; });
    ASSERT_NE(found, requests.rend());
    const server::HttpRequest& post = *found;
    EXPECT_EQ(post.method, "POST");
    ASSERT_FALSE(post.body.empty());
    // The body ends with one NUL byte after the state report.
    EXPECT_EQ(post.body.back(), '\0');
    EXPECT_EQ(post.body, core().page.StateReport() + std::string(1, '\0'));
    EXPECT_NE(post.body.find("&Srv_Count=22&AutoStart=-1&Name_0=Gmail"), std::string::npos);

    // The page shows the state: Maps shown, Wallet hidden, Contacts not started.
    EXPECT_EQ(Display("on_6"), "inline");
    EXPECT_EQ(Display("off_10"), "inline");
    EXPECT_EQ(Display("st_off_2"), "inline");
    EXPECT_EQ(Display("on_AutoStart"), "inline");

    // "Hide" on the page hides Maps, and the page follows.
    ClickOnSettingsPage("on_6");
    EXPECT_TRUE(WaitFor([&] { return !core().Srv[6].Button.Visible; }));
    // Both elements are polled because the page only updates after the program has reacted.
    EXPECT_TRUE(WaitFor([&] { return Display("off_6") == "inline" && Display("on_6") == "none"; }));

    // Auto-start off, then "start" for Contacts turns it on again.
    const fs::path entry = folder_ / "autostart" / "Nimbix.desktop";
    ASSERT_TRUE(fs::exists(entry));
    ClickOnSettingsPage("on_AutoStart");
    // Turning auto-start off removes the entry file, and starting Contacts creates it again.
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(entry); }));
    EXPECT_TRUE(WaitFor([&] { return Display("off_AutoStart") == "inline"; }));
    ClickOnSettingsPage("st_off_2");
    EXPECT_TRUE(WaitFor([&] { return core().Srv[2].Start; }));
    EXPECT_TRUE(WaitFor([&] { return fs::exists(entry); }));
    EXPECT_TRUE(WaitFor([&] { return Display("st_on_2") == "inline"; }));
}

TEST_F(RoutingTest, CommandsFromAnotherPageInTheSettingsTabDoNothing) {
    Start();
    QtBrowser* settings = form().ServiceBrowser(Settings());
    // The page sets its own title to the command-shaped text shown on the next line.
    settings->Navigate(WwwUrl("/title?t=%23nx-cmd%3DHide%3AGmail"));
    EXPECT_TRUE(WaitFor([&] { return core().Srv[Settings()].Title == "#nx-cmd=Hide:Gmail"; }));
    // Gives any handler 300 ms to react before checking that Gmail stayed visible.
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(core().Srv[0].Button.Visible);
}

TEST_F(RoutingTest, WindowOpenShowsThePopupWhichFollowsThePageAndHides) {
    Start();
    OpenCalendarLinks();
    TPopupForm& popup = nimbix_->popup();
    RunScript(Calendar()->view(), "document.getElementById('popup').click(); 1");
    ASSERT_TRUE(WaitFor([&] { return popup.isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return popup.windowTitle() == QStringLiteral("Event details"); }));
    // The popup's size is printed when it never reaches 420x260.
    EXPECT_TRUE(WaitFor([&] { return popup.size() == QSize(420, 260); }))
        << popup.width() << "x" << popup.height();

    RunScript(popup.browser()->view(), "document.getElementById('close').click(); 1");
    EXPECT_TRUE(WaitFor([&] { return !popup.isVisible(); }));
    // After hiding, the popup goes back to about:blank within 3 s and its hide timer is no longer
    // running.
    EXPECT_TRUE(WaitFor([&] { return popup.browser()->LocationURL() == "about:blank"; }, 3000));
    EXPECT_FALSE(popup.HideTimerRunning());
    // Closing the popup does not change the active service.
    EXPECT_EQ(core().ActiveServiceIndex(), 3);
}

}  // namespace
}  // namespace nimbix::testing
