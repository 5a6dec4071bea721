/*
 * Builds a full NimbixCore from fakes, with a /user account on the command line. It then checks
 * that wwwAuthenticate hands that account out only to the hidden update browser, only for the mail
 * feed address and only once the feed has been requested. FormCreate has to run first so the
 * account is stored before the feed check reads it.
 */
#include <gtest/gtest.h>

#include "app/ini_registry.h"
#include "app/nimbix_core.h"
#include "fake_autostart.h"
#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_data_protector.h"
#include "fake_file_system.h"
#include "fake_process_ops.h"
#include "fake_update_ports.h"
#include "fake_system_info.h"
#include "fake_window.h"

namespace nimbix {
namespace {

TEST(FeedAuthentication, OnlyTheFeedRequestGetsTheAccount) {
    testing::FakeFileSystem fs;
    testing::FakeWindow window;
    testing::FakeClock clock;
    testing::FakeAutostart autostart;
    testing::FakeDataProtector protector;
    testing::FakeSystemInfo system;
    PasswordProtection protection(protector, system);
    testing::FakeProcessOps process;
    testing::FakeHttpClient http;
    testing::FakeReleaseSignature signature;
    testing::InlineUiThread ui;
    // The first file is the writable user store and the second is the read-only machine store.
    IniRegistry registry(fs, "/home/u/.config/nimbix/registry.ini", "/etc/nimbix/registry.ini");
    NimbixCore core(CorePorts{window, fs, clock, autostart, protection, registry,
                              UpdatePorts{process, http, signature, ui}},
                    HostSettings{},
                    CommandLine(std::vector<std::string>{"/opt/nimbix/Nimbix", "/user",
                                                         "me@example.com", "feed-pw-1"}),
                    CorePaths{"/opt/nimbix/Nimbix", "/opt/nimbix"});
    testing::FakeBrowser www(kGeneralBrowserIndex);
    testing::FakeBrowser hidden(kUpdateBrowserIndex);
    core.SetWindowBrowsers(&www, &hidden);
    ASSERT_EQ(core.FormCreate(), FormCreateResult::kContinue);
    const std::string feed = core.mail.FeedAddress();
    std::string user, password;

    // Asked before any feed check, authentication is refused even for the hidden browser and the
    // feed address.
    EXPECT_FALSE(core.wwwAuthenticate(kUpdateBrowserIndex, feed, user, password))
        << "no feed requested yet";
    // The forced feed check sends the hidden browser to the feed address, and only that request
    // arms authentication.
    core.mail.CheckMailFeed(true);
    ASSERT_EQ(hidden.location, feed);
    EXPECT_FALSE(core.wwwAuthenticate(0, feed, user, password)) << "another browser";
    EXPECT_FALSE(core.wwwAuthenticate(kUpdateBrowserIndex, "https://evil.example/", user, password))
        << "another address asking";
    // Refused requests leave both output strings untouched.
    EXPECT_TRUE(user.empty() && password.empty());
    // The animation is switched on first so the test can show that a granted request switches it
    // off.
    window.trayAnimated = true;
    EXPECT_TRUE(core.wwwAuthenticate(kUpdateBrowserIndex, feed, user, password));
    EXPECT_EQ(user, "me@example.com");
    EXPECT_EQ(password, "feed-pw-1");
    EXPECT_FALSE(window.trayAnimated) << "the animation stops while asked";
}

}  // namespace
}  // namespace nimbix
