/*
 * Tests WindowLife, which ties window events (first resize, close query, show request, menu
 * actions, page message boxes, escaped exceptions) to the service table, bar, catalogue, command
 * line and shared state. All of these come from CoreFixture as fakes. Life() builds a fresh
 * CommandLine with the executable prepended and a WindowLife over it, so each test chooses its own
 * arguments before any event is sent. Results are read back from the fake window, the state
 * object, the settings text and the file-system write counter.
 */
#include "app/window_life.h"

#include <gtest/gtest.h>

#include "app/show_request.h"
#include "core_fixture.h"

namespace nimbix {
namespace {

class WindowLifeTest : public ::testing::Test, protected testing::CoreFixture {
  protected:
    // Each call replaces both objects; the CommandLine is held in a member so the object passed as
    // *commandLine_ lives as long as life_.
    WindowLife& Life(std::vector<std::string> args = {}) {
        args.insert(args.begin(), kExecutable);
        commandLine_ = std::make_unique<CommandLine>(args);
        life_ = std::make_unique<WindowLife>(window, Srv, bar, catalogue, *commandLine_, clock,
                                             state, "https://support.example.com/");
        // The hook only counts calls, so a test can tell whether a show request triggered the
        // step.
        life_->ApplyAdRemoval = [this] { ++adRemovals_; };
        return *life_;
    }

    std::unique_ptr<CommandLine> commandLine_;
    std::unique_ptr<WindowLife> life_;
    int adRemovals_ = 0;
};

// Only an exact-case /HideToTray as the first argument keeps the window in the tray. A second
// FormResize must neither show nor hide again, so showCount + hideCount stays 1.
TEST_F(WindowLifeTest, FirstResizeChoosesTrayOrWindowOnce) {
    const struct {
        std::vector<std::string> args;
        bool shown;
    } cases[] = {{{}, true},
                 {{"/HideToTray"}, false},
                 {{"/hidetotray"}, true},
                 {{"x", "/HideToTray"}, true}};
    for (const auto& c : cases) {
        // FakeWindow counters build up, so each case starts from a fresh window.
        window = testing::FakeWindow();
        WindowLife& life = Life(c.args);
        life.FormResize();
        life.FormResize();
        EXPECT_TRUE(window.trayActive);
        EXPECT_EQ(window.shown, c.shown) << ::testing::PrintToString(c.args);
        EXPECT_EQ(window.showCount + window.hideCount, 1);
    }
}

TEST_F(WindowLifeTest, CloseHidesUntilExitThenSavesOnce) {
    WriteBuiltinCatalogue();
    catalogue.LoadCatalogue();
    WindowLife& life = Life();
    life.FormResize();
    // Without a quit request a close query returns false (the close is refused) and hides the
    // window. It moves MailCheckMark 100 s ahead and writes no per-service settings yet.
    EXPECT_FALSE(life.FormCloseQuery());
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(state.MailCheckMark, clock.now + std::chrono::seconds(100));
    EXPECT_EQ(Settings().find("PosNum"), std::string::npos);

    // Exit sets QuitRequested and asks for exactly one close; the following close query then
    // allows it and saves all per-service settings in one write.
    life.acExitExecute();
    EXPECT_TRUE(state.QuitRequested);
    EXPECT_EQ(window.closeRequests, 1);
    const int writesBefore = fs.writes;
    EXPECT_TRUE(life.FormCloseQuery());
    EXPECT_EQ(fs.writes, writesBefore + 1) << "one write for all per-service settings";
    EXPECT_NE(Settings().find("[~Settings]"), std::string::npos);
}

TEST_F(WindowLifeTest, ShowRequestNeedsTheMarker) {
    WindowLife& life = Life({"/HideToTray"});
    life.FormResize();
    // 1234 is not the marker, so the request is ignored: the window stays hidden and the hook is
    // not called.
    life.OnShowRequest(EncodeShowRequest(1234));
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(adRemovals_, 0);
    life.OnShowRequest(EncodeShowRequest());
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(adRemovals_, 1);
}

TEST_F(WindowLifeTest, ConfigOpensTheSettingsServiceButNeverTheFirstEntry) {
    // The second and third sections differ from the first only in letter case, so they are skipped
    // and the settings service is entry 0. Config shows the window but never opens entry 0, so no
    // service is active.
    fs.files[kCatalogueFile] = "[~settings]\n[~Mail]\n[~SETTINGS]\n";
    catalogue.LoadCatalogue();
    WindowLife& life = Life();
    life.acConfigExecute();
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), -1) << "duplicate names are skipped";
    fs.files[kCatalogueFile] = "[~settings]\n[~Mail]\n[~Settings2]\n";
    Srv = ServiceTable();
    catalogue.LoadCatalogue();
    life.acConfigExecute();
    // A fresh table with the settings service again first: still no page is made active.
    EXPECT_EQ(window.activePage, -1);

    fs.files[kCatalogueFile] = "[~Mail]\n[~Settings]\n";
    catalogue.LoadCatalogue();
    life.acConfigExecute();
    // With the settings service at index 1 the config action selects it.
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 1);
    life.acHelpExecute();
    // Help opens the support address that was passed to the WindowLife constructor.
    EXPECT_EQ(window.opened.back(), "https://support.example.com/");
}

TEST_F(WindowLifeTest, PageMessageBoxes) {
    fs.files[kCatalogueFile] = "[~Mail]\n[~Calendar]\n[~Docs]\n";
    catalogue.LoadCatalogue();
    WindowLife& life = Life();

    // A yes/no question of the general browser is answered "no" without a box.
    EXPECT_EQ(life.wwwShowMessage(kGeneralBrowserIndex, "Leave?", kMbYesNoQuestion, 0), kIdNo);
    // Answering "no" in the general browser also sets CloseRequest.
    EXPECT_TRUE(state.CloseRequest);
    EXPECT_TRUE(window.messageBoxes.empty());
    EXPECT_TRUE(window.shown) << "a box of a page brings the window out of the tray";

    // The same question in a service browser is shown.
    window.messageBoxAnswer = 6;
    // The fake's configured answer is passed back to the caller unchanged.
    EXPECT_EQ(life.wwwShowMessage(2, "Leave?", kMbYesNoQuestion, 0), 6);
    EXPECT_EQ(window.messageBoxes.size(), 1u);

    // Warnings right after a hand-off to the default browser are not shown.
    state.LastHandOffTime = clock.now;
    clock.Advance(std::chrono::milliseconds(900));
    // 900 ms after a hand-off the warning is suppressed and the fourth argument, 42, is returned
    // as the answer. After 1500 ms the box is shown, so the quiet period ends between those two
    // times.
    EXPECT_EQ(life.wwwShowMessage(2, "Popup blocked", kMbIconWarning, 42), 42);
    EXPECT_EQ(window.messageBoxes.size(), 1u);
    clock.Advance(std::chrono::milliseconds(600));
    life.wwwShowMessage(2, "Popup blocked", kMbIconWarning, 42);
    EXPECT_EQ(window.messageBoxes.size(), 2u);

    // A box of service 1 selects service 1; one of service 2 does not select it.
    life.wwwShowMessage(2, "x", kMbOk, 0);
    EXPECT_NE(ActiveServiceIndex(Srv, true), 2);
    life.wwwShowMessage(1, "x", kMbOk, 0);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 1);
}

TEST_F(WindowLifeTest, EscapedErrorsGoToTheStatusBar) {
    WindowLife& life = Life();
    life.ApplicationEventsException("Unable to write to /opt/nimbix/setting.ini");
    // The text of an escaped exception goes to status panel 1.
    EXPECT_EQ(window.status[1], "Unable to write to /opt/nimbix/setting.ini");
}

}  // namespace
}  // namespace nimbix
