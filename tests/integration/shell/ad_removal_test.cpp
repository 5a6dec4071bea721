/*
 * Checks that the ad checkbox appends ad-hiding CSS rules to the mail page's first style sheet,
 * and that unchecking it removes exactly those again. Both the rule count and the last rule's
 * selector are read by scripts run in the page. The page's own count and last selector are
 * recorded first, so the test can tell its rules from the page's.
 */
#include <gtest/gtest.h>

#include "gui/accounts/account_panel.h"
#include "platform/qt/qt_browser.h"
#include "shell_environment.h"

namespace nimbix::testing {
namespace {

TEST(AdRemoval, RulesComeAndGoWithTheCheckBox) {
    const auto folder = TestFolder();
    ShellInstance nimbix(folder);
    NimbixCore& core = nimbix.core();
    ASSERT_TRUE(WaitFor([&] { return core.Srv[0].Title == SandboxProvider::kWebmailTitle; }));
    QtBrowser* mail = nimbix.form().ServiceBrowser(0);
    ASSERT_TRUE(WaitFor([&] { return !mail->Busy(); }));
    auto ruleCount = [&] {
        return RunScript(mail->view(), "document.styleSheets[0].cssRules.length").toInt();
    };
    auto lastRule = [&] {
        return RunScript(mail->view(),
                         "var r = document.styleSheets[0].cssRules; r[r.length - 1].selectorText")
            .toString()
            .toStdString();
    };
    const int pageRules = ruleCount();
    ASSERT_GE(pageRules, 2);
    const std::string pageLast = lastRule();
    QCheckBox* ad = nimbix.form().accountPanel()->adCheckBox();

    ad->click();
    EXPECT_TRUE(core.AdChecked);
    EXPECT_TRUE(WaitFor([&] { return ruleCount() > pageRules; }));
    EXPECT_NE(lastRule().find("div.no div[class*="), std::string::npos);
    const int withRules = ruleCount();
    // Clears AdRulesTime and applies the removal again by hand, to show that a second apply adds
    // no duplicate rules.
    core.ads.AdRulesTime = {};
    core.ApplyAdRemoval();
    // A condition that is never true makes WaitFor simply process events for 300 ms.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(ruleCount(), withRules) << "nothing more while the marker is the last rule";

    ad->click();
    // Unchecking brings the count back exactly to the page's own count.
    EXPECT_TRUE(WaitFor([&] { return ruleCount() == pageRules; }));
    EXPECT_EQ(lastRule(), pageLast) << "the page's own rules stay";
}

}  // namespace
}  // namespace nimbix::testing
