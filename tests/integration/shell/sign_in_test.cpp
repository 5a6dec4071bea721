/*
 * Checks how the shell fills sign-in pages in the sandbox for an account given on the command
 * line. A relogin signs out, fills the sign-in form and submits it exactly once. Later sign-in
 * pages on the same host are only filled, in several form layouts. Plain http pages and other
 * hosts stay empty. Progress is seen through the sandbox's list of sign-ins and through scripts
 * that read the fields in the page. At the end, no file in the test folder may hold the plain
 * password.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "platform/qt/qt_browser.h"
#include "shell_environment.h"

namespace nimbix::testing {
namespace {

constexpr const char* kUser = "signer@sandbox.localhost";
constexpr const char* kPassword = "sign-in-secret-9";

// A missing element yields "none" through the fallback object, so "none" means absent while ""
// means present but empty.
std::string FieldValue(QtBrowser* browser, const char* id) {
    return RunScript(browser->view(), std::string("(document.getElementById('") + id +
                                          "') || {value: 'none'}).value")
        .toString()
        .toStdString();
}

TEST(SignIn, ReloginFillsAndSubmitsOnceAndOtherPagesAreOnlyFilledOrLeftAlone) {
    const auto folder = TestFolder();
    // The sandbox must know the account before the shell starts, so that the relogin's submit
    // counts as a right password.
    Sandbox().SetFeedAccount(kUser, kPassword);
    ShellInstance nimbix(folder, {"/user", kUser, kPassword});
    NimbixCore& core = nimbix.core();
    ASSERT_TRUE(WaitFor([&] { return core.Srv[0].Title == SandboxProvider::kWebmailTitle; }));
    QtBrowser* mail = nimbix.form().ServiceBrowser(0);
    ASSERT_TRUE(WaitFor([&] { return !mail->Busy(); }));
    // Sign-ins from earlier tests share the one sandbox, so counts are taken relative to this
    // value.
    const std::size_t before = Sandbox().SignIns().size();

    // Relogin: sign-out, the sign-in page, filled and submitted once.
    core.ReloginCurrentService();
    // Exactly one new sign-in shows that the relogin submitted the form.
    ASSERT_TRUE(WaitFor([&] { return Sandbox().SignIns().size() == before + 1; }, 15000));
    EXPECT_EQ(Sandbox().SignIns().back(), std::string(kUser) + " (right password)");
    EXPECT_TRUE(WaitFor(
        [&] { return core.Srv[0].Title == "Signed in - Sandbox Accounts" && !mail->Busy(); }));
    // The port suffix is kept so that each navigation reaches the sandbox's https listener.
    const std::string https = ":" + std::to_string(Sandbox().HttpsPort());
    mail->Navigate("https://accounts.sandbox.localhost" + https + "/ServiceLogin?again=1");
    ASSERT_TRUE(WaitFor([&] { return core.Srv[0].Title == "Sign in - Sandbox Accounts"; }));
    // Outside the relogin's 30 seconds the fields are filled, without a click.
    EXPECT_TRUE(WaitFor([&] { return FieldValue(mail, "email") == kUser; }));
    EXPECT_EQ(FieldValue(mail, "passwd"), kPassword);
    // A one-second run of the event loop gives any late second submit time to reach the sandbox.
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(Sandbox().SignIns().size(), before + 1) << "not submitted again";

    // Variants: fields in two forms count together; a lone e-mail field is filled; fields that
    // have only ids are not.
    const struct {
        const char* variant;
        const char* email;
        const char* password;
    } variants[] = {
        {"two-forms", kUser, kPassword}, {"email-only", kUser, "none"}, {"ids", "", ""}};
    for (const auto& v : variants) {
        mail->Navigate("https://accounts.sandbox.localhost" + https +
                       "/ServiceLogin?variant=" + v.variant);
        // Waiting for the variant in the location and an idle browser keeps the checks from
        // reading the previous page.
        ASSERT_TRUE(WaitFor([&] {
            return mail->LocationURL().find(v.variant) != std::string::npos && !mail->Busy();
        }));
        EXPECT_TRUE(WaitFor([&] { return FieldValue(mail, "email") == v.email; })) << v.variant;
        EXPECT_EQ(FieldValue(mail, "passwd"), v.password) << v.variant;
    }
    EXPECT_EQ(Sandbox().SignIns().size(), before + 1) << "outside the relogin nothing is submitted";

    // http pages and other hosts are never filled.
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(Sandbox().HttpPort()) + "/ServiceLogin?x=1",
          "https://127.0.0.1" + https + "/ServiceLogin?x=2"}) {
        mail->Navigate(url);
        ASSERT_TRUE(WaitFor([&] { return mail->LocationURL() == url && !mail->Busy(); })) << url;
        // Filling happens after load, so a half-second pause is needed before an empty field
        // proves that nothing was filled.
        WaitFor([] { return false; }, 500);
        EXPECT_EQ(FieldValue(mail, "email"), "") << url;
        EXPECT_EQ(FieldValue(mail, "passwd"), "") << url;
    }
    nimbix.form().TrayAction(QStringLiteral("Exit"))->trigger();
    // Exit runs first so that everything the shell saves is on disk before the search.
    EXPECT_FALSE(AnyFileContains(folder, kPassword)) << "no file holds the plain password";
}

}  // namespace
}  // namespace nimbix::testing
