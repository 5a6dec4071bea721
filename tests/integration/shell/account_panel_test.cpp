/*
 * Drives the account panel of a full shell instance. The instance starts with one account from the
 * command line, a second one is registered, and the panel is opened with the sbLogin button. A row
 * is then selected and deleted through the panel's own signal and action. The test checks that the
 * current row is painted yellow and that selection moves the core's index, login and status text.
 * It also checks that deletion empties the stored name and leaves no file holding the second
 * password.
 */
#include "gui/accounts/account_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>
#include <fstream>

#include "shell_environment.h"

namespace nimbix::testing {
namespace {

TEST(AccountPanel, ListSelectAndDelete) {
    const auto folder = TestFolder();
    // "/user" followed by a name and a password makes the start register that account.
    ShellInstance nimbix(folder, {"/user", "first@sandbox.localhost", "first-secret"});
    ShellInstance* n = &nimbix;
    std::string password = "second-secret";
    n->core().accounts.RegisterCommandLineAccount("second@sandbox.localhost", password);
    n->core().accounts.SelectAccount(0);
    n->form().findChild<QToolButton*>(QStringLiteral("sbLogin"))->click();
    AccountPanel* panel = n->form().accountPanel();
    // The list fills asynchronously, so the test polls until both accounts appear.
    ASSERT_TRUE(WaitFor([&] { return panel->list()->count() == 2; }));
    n->form().showNormal();
    EXPECT_EQ(panel->list()->item(0)->background().color(), QColor(Qt::yellow));

    // Emits itemClicked directly, as a mouse click on the second row would.
    emit panel->list()->itemClicked(panel->list()->item(1));
    EXPECT_EQ(n->core().accounts.CurrentIndex, 1);
    EXPECT_EQ(n->core().accounts.Login.Username, "second@sandbox.localhost");
    EXPECT_EQ(n->form().StatusText(1).toStdString(),
              "Gmail Notifier & Autofill Login. Current account: second@sandbox.localhost");
    EXPECT_TRUE(WaitFor(
        [&] { return panel->list()->item(1)->background().color() == QColor(Qt::yellow); }));

    panel->findChild<QAction*>(QStringLiteral("acDeleteLogin"))->trigger();
    EXPECT_TRUE(WaitFor([&] { return panel->list()->count() == 1; }));
    // The "(missing)" default tells a removed key from an empty one: U1 is still stored, but
    // empty.
    EXPECT_EQ(n->core().RegIni.ReadString("Atom", "U1", "(missing)"), "");
    EXPECT_FALSE(AnyFileContains(folder, "second-secret"));
}

}  // namespace
}  // namespace nimbix::testing
