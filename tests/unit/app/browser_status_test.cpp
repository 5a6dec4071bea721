/*
 * Tests how BrowserStatus turns per-browser events into caption, status text, button colour and
 * navigation state, and how ServiceToolbar stops, restarts and unloads services. Both work on the
 * shared CoreFixture parts: the service list Srv, the bar, the fake window, the clock and the
 * program state. SetUp writes a four-entry catalogue whose first entry starts automatically, so
 * services 0 to 3 keep the catalogue order and service 0 is the selected one. Events from a
 * browser whose service is not selected update only that service's own record.
 */
#include "app/browser_status.h"

#include <gtest/gtest.h>

#include "app/service_toolbar.h"
#include "core_fixture.h"

namespace nimbix {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class BrowserStatusTest : public ::testing::Test, protected testing::CoreFixture {
  protected:
    void SetUp() override {
        fs.files[kCatalogueFile] = "[~Gmail]\nStart=True\n[~Calendar]\n[~Docs]\n[~Settings]\n";
        catalogue.LoadCatalogue();
    }
    BrowserStatus status{Srv, bar, window, clock, state};
    ServiceToolbar toolbar{Srv, bar, window, clock, state};
};

TEST_F(BrowserStatusTest, ProgressRounding) {
    const struct {
        int progress, max;
        const char* shown;
    } cases[] = {{50, 200, "25%"}, {1, 0, "0%"},  {300, 200, "100%"},
                 {1, 8, "12%"},    {3, 8, "38%"}, {-5, 10, "-50%"}};
    for (const auto& c : cases) {
        status.wwwProgressChange(0, c.progress, c.max);
        EXPECT_EQ(window.status[0], c.shown) << c.progress << "/" << c.max;
    }
}

TEST_F(BrowserStatusTest, OnlyTheSelectedServiceShowsInCaptionAndStatus) {
    // A title starting with "about:" shows the program name instead, and an empty title empties
    // the caption.
    status.wwwTitleChange(0, "about:Loading Gmail...");
    EXPECT_EQ(window.caption, "Nimbix");
    status.wwwTitleChange(0, "");
    EXPECT_EQ(window.caption, "");
    status.wwwTitleChange(0, "Inbox");
    status.wwwStatusTextChange(0, "https://mail.example.com/x");
    // An empty status text does not overwrite the last non-empty one.
    status.wwwStatusTextChange(0, "");
    EXPECT_EQ(Srv[0].LastStatusText, "https://mail.example.com/x");
    EXPECT_EQ(window.caption, "Inbox");
    status.wwwTitleChange(2, "Docs page");
    status.wwwProgressChange(2, 10, 10);
    EXPECT_EQ(window.caption, "Inbox");
    EXPECT_NE(window.status[0], "100%");
    // Navigation errors colour the caption red; a middle click writes "mbMiddle".
    EXPECT_TRUE(status.wwwNavigateError(2));
    EXPECT_EQ(Srv[2].Button.Color, CaptionColor::kRed);
    EXPECT_TRUE(status.wwwNavigateError(kGeneralBrowserIndex));
    status.wwwClick(2, MouseButton::kMiddle);
    EXPECT_EQ(window.caption, "mbMiddle");
    // Neither command 2 nor command 3 turns forward on; after this sequence only back is enabled.
    status.wwwCommandStateChange(2, 2, true);
    status.wwwCommandStateChange(2, 1, false);
    status.wwwCommandStateChange(2, 3, true);
    EXPECT_TRUE(Srv[2].CanBack);
    EXPECT_FALSE(Srv[2].CanForward);
}

// The calendar service comes forward when its title changes and then returns to an earlier value
// with steps of up to 2.9 s. A 4 s step or a title that never changes does not bring it forward.
TEST_F(BrowserStatusTest, CalendarThatFlashesItsTitleComesForward) {
    const struct {
        std::vector<const char*> titles;
        milliseconds gap;
        bool comesForward;
    } cases[] = {
        {{"A", "B", "A"}, milliseconds(1000), true},  {{"A", "B", "A"}, milliseconds(2900), true},
        {{"A", "B", "C"}, milliseconds(1000), false}, {{"A", "B", "A"}, milliseconds(4000), false},
        {{"A", "A", "A"}, milliseconds(1000), false},
    };
    for (const auto& c : cases) {
        // Service 0 is selected again and the window hidden before each case, so each case starts
        // from the same point.
        bar.BClick(0);
        window.shown = false;
        for (const char* title : c.titles) {
            status.wwwTitleChange(1, title);
            clock.Advance(c.gap);
        }
        EXPECT_EQ(ActiveServiceIndex(Srv, true) == 1, c.comesForward)
            << c.titles[0] << c.titles[1] << c.titles[2] << " every " << c.gap.count() << " ms";
        EXPECT_EQ(window.shown, c.comesForward);
        // Ten quiet seconds and two fresh titles push the previous case out of the title history.
        clock.Advance(seconds(10));
        status.wwwTitleChange(1, "reset");
        status.wwwTitleChange(1, "reset2");
    }
}

TEST_F(BrowserStatusTest, UnreadCountChangeBringsTheMailCheckForward) {
    status.wwwTitleChange(0, "Inbox");
    state.MailCheckMark = clock.now + seconds(30);
    // A count in brackets appearing in the title pulls the next mail check to two seconds from
    // now, and every history entry then holds the new title.
    status.wwwTitleChange(0, "Inbox (3)");
    EXPECT_EQ(state.MailCheckMark, clock.now + seconds(2));
    for (const std::string& title : Srv[0].TitleHistory) {
        EXPECT_EQ(title, "Inbox (3)");
    }
    state.MailCheckMark = clock.now + seconds(30);
    status.wwwTitleChange(0, "Inbox (4)");
    // The count changed but stayed at the same position, so the check mark is left alone and the
    // new title goes into the first history slot.
    EXPECT_EQ(state.MailCheckMark, clock.now + seconds(30)) << "same position of the count";
    EXPECT_EQ(Srv[0].TitleHistory[1], "Inbox (3)");
}

TEST_F(BrowserStatusTest, StoppingTheSelectedServiceLeavesOnlyRestart) {
    bar.BClick(0);
    bar.PlaceOpPan(0, true);
    // Stopping shows the closed page, releases the browser once, greys the button and deselects
    // it, and keeps the toolbar visible with refresh and unload disabled.
    toolbar.bUnloadClick(true);
    EXPECT_EQ(window.BrowserOf(0).location, ServiceToolbar::ClosedPage("Gmail"));
    EXPECT_EQ(
        window.BrowserOf(0).location,
        "about: <body style=\"Background:Silver\"><h3><center>Gmail is closed 0_o</h3></body> ");
    EXPECT_EQ(window.BrowserOf(0).releases, 1);
    EXPECT_TRUE(Srv[0].Button.AutoGray);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), -1);
    EXPECT_EQ(Srv[0].Button.Color, CaptionColor::kGrey);
    EXPECT_TRUE(bar.OpPan.Visible);
    EXPECT_FALSE(bar.OpPan.RefreshEnabled || bar.OpPan.UnloadEnabled);
    EXPECT_EQ(window.trims, 1);
    // Restart opens the start address again.
    toolbar.bRestartClick();
    EXPECT_EQ(window.BrowserOf(0).location, Srv[0].URL);
    EXPECT_FALSE(Srv[0].Button.AutoGray);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 0);
}

TEST_F(BrowserStatusTest, UnloadOthersWaitsForIdleBrowsersWithinItsLimit) {
    testing::FakeBrowser www(kGeneralBrowserIndex);
    testing::FakeBrowser hidden(kUpdateBrowserIndex);
    toolbar.SetWindowBrowsers(&www, &hidden);
    // While the program waits, events run and time passes; the docs browser stays busy for 2 s.
    testing::FakeBrowser& docs = window.BrowserOf(2);
    const auto start = clock.now;
    docs.busy = true;
    // Each event pass advances the clock 100 ms, and the docs browser reports busy until two
    // seconds have passed.
    window.onProcessEvents = [&] {
        EXPECT_FALSE(state.TimerUpdateEnabled) << "the one-second tick pauses meanwhile";
        clock.Advance(milliseconds(100));
        docs.busy = clock.now - start < seconds(2);
    };
    // Service 0 is kept; every other service is greyed and released, and the general and hidden
    // browsers are blanked.
    toolbar.UnloadOtherServices(0, true);
    EXPECT_EQ(clock.now - start, seconds(2));
    EXPECT_TRUE(state.TimerUpdateEnabled);
    for (int i = 1; i < Srv.SrvCount; ++i) {
        EXPECT_TRUE(Srv[i].Button.AutoGray) << i;
        EXPECT_FALSE(Srv[i].Button.Down);
    }
    EXPECT_FALSE(Srv[0].Button.AutoGray);
    EXPECT_EQ(www.location, "about:blank");
    EXPECT_EQ(hidden.location, "about:blank");

    // A browser that never settles is waited for no longer than the limit.
    window.onProcessEvents = [&] {
        clock.Advance(milliseconds(100));
        docs.busy = true;
    };
    docs.busy = true;
    const auto second = clock.now;
    // Passing -1 keeps no service, and a browser that stays busy is waited for exactly
    // kIdleWaitLimit.
    toolbar.UnloadOtherServices(-1, true);
    EXPECT_EQ(clock.now - second, ServiceToolbar::kIdleWaitLimit);
}

}  // namespace
}  // namespace nimbix
