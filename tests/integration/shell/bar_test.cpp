/*
 * Tests the service bar of a full shell instance. SetUp makes a fresh folder and an instance, then
 * waits until service 0 shows the sandbox webmail title, so every test starts from a loaded mail
 * page. SandboxUrl builds addresses on the sandbox's HTTPS port, and Mouse sends synthetic mouse
 * events at height 10 inside a widget. The tests cover loading a service from its button, stopping
 * and restarting a service and its history, a flashing calendar coming forward, the red caption on
 * a navigation error, and a drag reorder that survives a restart.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

#include "gui/app/service_bar_widget.h"
#include "platform/qt/qt_browser.h"
#include "shell_environment.h"

namespace nimbix::testing {
namespace {

std::string SandboxUrl(const std::string& host, const std::string& path) {
    // The host name becomes a subdomain of sandbox.localhost, for example "mail" gives
    // mail.sandbox.localhost.
    return "https://" + host + ".sandbox.localhost:" + std::to_string(Sandbox().HttpsPort()) + path;
}

void Mouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButton button,
           Qt::MouseButtons held) {
    const QPointF local(x, 10);
    // The event carries both the local position and its global equivalent; sendEvent delivers it
    // synchronously.
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class BarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = TestFolder();
        // Held in a unique_ptr so a test can destroy the instance before starting another one on
        // the same folder.
        nimbix_ = std::make_unique<ShellInstance>(folder_);
        ASSERT_TRUE(WaitFor([&] { return core().Srv[0].Title == SandboxProvider::kWebmailTitle; }));
    }
    NimbixCore& core() { return nimbix_->core(); }
    TNimbixForm& form() { return nimbix_->form(); }

    std::filesystem::path folder_;
    std::unique_ptr<ShellInstance> nimbix_;
};

TEST_F(BarTest, ClickingAButtonLoadsItsService) {
    form().bar()->ButtonOf(2)->click();
    EXPECT_EQ(core().ActiveServiceIndex(), 2);
    EXPECT_TRUE(WaitFor([&] { return core().Srv[2].Title == "Sandbox Contacts"; }));
    EXPECT_TRUE(form().windowTitle().startsWith(QStringLiteral("Sandbox Contacts")));
    EXPECT_TRUE(form().ServiceBrowser(2)->HasEngine());
}

TEST_F(BarTest, StopRestartAndHistory) {
    form().bar()->ButtonOf(0)->click();  // a second click on the selected service: its toolbar
    ASSERT_TRUE(form().opPan()->isVisible());
    form().ToolbarButton(QStringLiteral("bUnload"))->click();
    QtBrowser* mail = form().ServiceBrowser(0);
    // Unloading navigates the browser to the closed page for "Gmail".
    EXPECT_EQ(mail->LocationURL(), ServiceToolbar::ClosedPage("Gmail"));
    EXPECT_TRUE(core().Srv[0].Button.AutoGray);
    EXPECT_EQ(core().Srv[0].Button.Color, CaptionColor::kGrey);
    // -1 means no service is active after the stop.
    EXPECT_EQ(core().ActiveServiceIndex(), -1);
    EXPECT_FALSE(mail->HasEngine()) << "a stopped service gives its engine view back";
    EXPECT_TRUE(form().opPan()->isVisible());
    EXPECT_TRUE(form().ToolbarButton(QStringLiteral("bRestart"))->isEnabled());
    // With the service stopped, only Restart stays enabled among the toolbar buttons.
    for (const char* name : {"bRefresh", "bUnload", "bBack", "bForward"}) {
        EXPECT_FALSE(form().ToolbarButton(QLatin1String(name))->isEnabled()) << name;
    }

    form().ToolbarButton(QStringLiteral("bRestart"))->click();
    EXPECT_TRUE(mail->HasEngine());
    EXPECT_TRUE(WaitFor([&] { return core().Srv[0].Title == SandboxProvider::kWebmailTitle; }));
    EXPECT_EQ(core().ActiveServiceIndex(), 0);

    mail->Navigate(SandboxUrl("mail", "/title?t=One"));
    // Waits for the first page to finish loading before the second navigation, so both pages are
    // in the history.
    ASSERT_TRUE(WaitFor([&] { return core().Srv[0].Title == "One" && !mail->Busy(); }));
    mail->Navigate(SandboxUrl("mail", "/title?t=Two"));
    ASSERT_TRUE(WaitFor([&] { return core().Srv[0].Title == "Two" && core().Srv[0].CanBack; }));
    form().findChild<QToolButton*>(QStringLiteral("sbBack"))->click();
    EXPECT_TRUE(WaitFor([&] { return core().Srv[0].Title == "One" && core().Srv[0].CanForward; }));
    form().findChild<QToolButton*>(QStringLiteral("sbForward"))->click();
    EXPECT_TRUE(WaitFor([&] { return core().Srv[0].Title == "Two"; }));
}

TEST_F(BarTest, ACalendarThatFlashesItsTitleComesForward) {
    ASSERT_EQ(core().ActiveServiceIndex(), 0);
    form().ServiceBrowser(3)->Navigate(SandboxUrl("www", "/calendar/flash"));
    // A flashing title needs several cycles before the service comes forward, hence the 15 s
    // limit.
    EXPECT_TRUE(WaitFor([&] { return core().ActiveServiceIndex() == 3; }, 15000));
}

TEST_F(BarTest, ANavigationErrorColoursTheCaptionRed) {
    // Nothing listens on port 1 on the local machine, so the navigation fails.
    form().ServiceBrowser(2)->Navigate("https://127.0.0.1:1/nothing-listens-here");
    EXPECT_TRUE(WaitFor([&] { return core().Srv[2].Button.Color == CaptionColor::kRed; }));
}

TEST_F(BarTest, ADragReordersTheBarAndTheOrderSurvivesARestart) {
    form().showNormal();
    form().resize(1400, 700);
    // Processes events for 200 ms so the resize and layout settle before positions are used.
    WaitFor([] { return false; }, 200);
    QToolButton* gmail = form().bar()->ButtonOf(0);
    // One slot is a button template width plus the gap, so moving the pointer by this much drags
    // the button exactly one slot to the right.
    const int slot = ServiceBar::kTemplateWidth + ServiceBar::kSlotGap;
    Mouse(gmail, QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    Mouse(gmail, QEvent::MouseMove, 10 + slot, Qt::NoButton, Qt::LeftButton);
    Mouse(gmail, QEvent::MouseButtonRelease, 10 + slot, Qt::LeftButton, Qt::NoButton);
    // Gmail moves to position 2, and the service that held that position takes position 1.
    EXPECT_EQ(core().Srv[0].PosNum, 2);
    EXPECT_EQ(core().Srv[1].PosNum, 1);
    // Exits through the tray before destroying the instance; the new instance on the same folder
    // must then read the order back from disk.
    form().TrayAction(QStringLiteral("Exit"))->trigger();
    nimbix_.reset();

    ShellInstance again(folder_);
    EXPECT_EQ(again.core().Srv[0].PosNum, 2);
    EXPECT_EQ(again.core().Srv[1].PosNum, 1);
    // The buttons glide into their slots.
    EXPECT_TRUE(WaitFor(
        [&] { return again.core().Srv[0].Button.Left == again.core().bar.ButtonSlotLeft(2); }));
}

}  // namespace
}  // namespace nimbix::testing
