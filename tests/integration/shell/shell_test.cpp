/*
 * Drives the real main window against the sandbox: the services that open at start and their
 * titles, closing to the tray, saving on exit and restoring on the next start, and a settings
 * write that fails during exit. Each test makes its own folder with TestFolder and a ShellInstance
 * in it. It then pumps the event loop with WaitFor until pages and titles arrive. The restore test
 * builds its second instance on the same folder only after the first has been destroyed at the end
 * of its inner block.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <fstream>

#include "platform/qt/qt_browser.h"
#include "shell_environment.h"

namespace nimbix::testing {
namespace {

// Linear search by service name; gives -1 when no service has that name.
int IndexOf(NimbixCore& core, const std::string& name) {
    for (int i = 0; i < core.Srv.SrvCount; ++i) {
        if (core.Srv[i].Name == name) {
            return i;
        }
    }
    return -1;
}

TEST(Shell, StartServicesLoadAndShowTheirTitles) {
    const auto folder = TestFolder();
    ShellInstance nimbix(folder);
    ASSERT_TRUE(nimbix.created);
    NimbixCore& core = nimbix.core();
    // The service list has 22 entries, and the settings service is the last, so `settings` is 21.
    ASSERT_EQ(core.Srv.SrvCount, 22);
    const int settings = core.Srv.SrvCount - 1;

    EXPECT_TRUE(WaitFor([&] {
        return core.Srv[0].Title == SandboxProvider::kWebmailTitle &&
               core.Srv[3].Title == SandboxProvider::kCalendarTitle &&
               core.Srv[settings].Title == SandboxProvider::kSettingsTitle;
    })) << core.Srv[0].Title
        << " | " << core.Srv[3].Title << " | " << core.Srv[settings].Title;

    // The webmail is the selected service; its title is the window's caption.
    EXPECT_EQ(core.ActiveServiceIndex(), 0);
    EXPECT_TRUE(WaitFor(
        [&] { return nimbix.form().windowTitle().startsWith(SandboxProvider::kWebmailTitle); }));
    EXPECT_TRUE(nimbix.form().isVisible());
    // Status panel 2 carries the version text as soon as the window is shown.
    EXPECT_EQ(nimbix.form().StatusText(2), QStringLiteral("ver. 4.1.19"));
    // Only the services that open at start have a web engine view.
    for (int i = 0; i < core.Srv.SrvCount; ++i) {
        // Only services 0, 3 and the last (21) open at start; every other browser must still lack
        // an engine.
        const bool started = i == 0 || i == 3 || i == settings;
        EXPECT_EQ(nimbix.form().ServiceBrowser(i)->HasEngine(), started) << core.Srv[i].Name;
    }
    // Service 1 has not started, so its location is the about: placeholder the form sets while
    // loading is pending.
    EXPECT_EQ(nimbix.form().ServiceBrowser(1)->LocationURL(), "about:Loading Google+...");
}

TEST(Shell, CloseHidesToTheTrayAndTheProgramGoesOn) {
    const auto folder = TestFolder();
    ShellInstance nimbix(folder);
    ASSERT_TRUE(WaitFor([&] { return nimbix.form().isVisible(); }));
    // close() returning false means the close event was refused; the window hides instead and no
    // quit is requested.
    EXPECT_FALSE(nimbix.form().close());
    EXPECT_FALSE(nimbix.form().isVisible());
    EXPECT_EQ(nimbix.quitRequests, 0);
    EXPECT_TRUE(nimbix.form().tray()->isVisible());
    nimbix.form().TrayAction(QStringLiteral("Show"))->trigger();
    EXPECT_TRUE(nimbix.form().isVisible());
    nimbix.form().TrayAction(QStringLiteral("Hide"))->trigger();
    EXPECT_FALSE(nimbix.form().isVisible());
}

TEST(Shell, ExitSavesAndTheNextStartRestores) {
    const auto folder = TestFolder();
    QRect geometry;
    {
        ShellInstance first(folder);
        ASSERT_TRUE(WaitFor([&] { return first.form().isVisible(); }));
        NimbixCore& core = first.core();
        core.page.SetServiceShown("Maps", false);
        core.page.SetServiceStart("Drive", true);
        // Swapping the positions of News and Groups is checked after the restart, where News must
        // be 8 and Groups 7.
        std::swap(core.Srv[IndexOf(core, "News")].PosNum, core.Srv[IndexOf(core, "Groups")].PosNum);
        first.form().showNormal();
        first.form().setGeometry(40, 50, 900, 700);
        geometry = first.form().normalGeometry();
        first.form().TrayAction(QStringLiteral("Exit"))->trigger();
        EXPECT_EQ(first.quitRequests, 1);
        EXPECT_FALSE(first.form().isVisible());
    }
    // The first instance has already been destroyed here, so the file holds what the Exit action
    // wrote.
    std::ifstream in(folder / "setting.ini");
    const std::string settings((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("[~Maps]\nPosNum=-7\nEnable=0\nStart=0"), std::string::npos)
        << settings;

    // The /HideToTray argument must keep the restored window hidden until the tray's Show action.
    ShellInstance second(folder, {"/HideToTray"});
    NimbixCore& core = second.core();
    EXPECT_FALSE(core.Srv[IndexOf(core, "Maps")].Button.Visible);
    EXPECT_TRUE(core.Srv[IndexOf(core, "Drive")].Start);
    EXPECT_EQ(core.Srv[IndexOf(core, "News")].PosNum, 8);
    EXPECT_EQ(core.Srv[IndexOf(core, "Groups")].PosNum, 7);
    EXPECT_TRUE(second.form().ServiceBrowser(IndexOf(core, "Drive"))->HasEngine());
    // A condition that never holds turns WaitFor into a plain 300 ms run of the event loop, which
    // gives a late show a chance to happen.
    WaitFor([] { return false; }, 300);
    EXPECT_FALSE(second.form().isVisible()) << "started into the tray";
    second.form().TrayAction(QStringLiteral("Show"))->trigger();
    EXPECT_EQ(second.form().normalGeometry().topLeft(), geometry.topLeft());
    EXPECT_EQ(second.form().normalGeometry().size(), geometry.size());
}

TEST(Shell, AnErrorInAnEventHandlerLandsInTheStatusBar) {
    const auto folder = TestFolder();
    ShellInstance nimbix(folder);
    ASSERT_TRUE(WaitFor([&] { return nimbix.form().isVisible(); }));
    // The settings file turns into a folder: the next settings write fails.
    std::filesystem::remove(folder / "setting.ini");
    // A folder with the settings file's name makes opening it for writing fail, while the path
    // stays the same in the message.
    std::filesystem::create_directories(folder / "setting.ini");
    nimbix.form().TrayAction(QStringLiteral("Exit"))->trigger();
    EXPECT_EQ(nimbix.form().StatusText(1).toStdString(),
              "Unable to write to " + (folder / "setting.ini").string());
    // The failing write interrupts Exit, so no quit is requested.
    EXPECT_EQ(nimbix.quitRequests, 0) << "the program goes on";
}

}  // namespace
}  // namespace nimbix::testing
