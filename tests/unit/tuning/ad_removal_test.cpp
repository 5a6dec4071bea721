/*
 * Checks that AdRemoval runs its script only in the browser of service 0 while that service is
 * active. After a change, it waits two seconds before applying rules again. The fake clock drives
 * the timing, and the fake browser records each script and returns a fixed result.
 */
#include "tuning/ad_removal.h"

#include <gtest/gtest.h>

#include "fake_browser.h"
#include "fake_clock.h"

namespace nimbix {
namespace {

TEST(AdRemoval, OnlyTheActiveWebmailAndNotWithinTheLastTwoSeconds) {
    testing::FakeClock clock;
    testing::FakeBrowser mail(0);
    mail.location = "https://mail.example.com/mail/";
    // A result of "added" counts as a change, so AdRulesTime is set to the clock's time.
    mail.scriptResult = "added";
    AdRemoval ads(clock);

    ads.ApplyAdRemoval(3, &mail, true);
    EXPECT_TRUE(mail.scripts.empty()) << "another service is active";
    ads.ApplyAdRemoval(0, &mail, true);
    ASSERT_EQ(mail.scripts.size(), 1u);
    EXPECT_NE(mail.scripts[0].find("\"on\": true"), std::string::npos);
    EXPECT_NE(mail.scripts[0].find("\"marker\": \"div.no div[class*=\""), std::string::npos);
    EXPECT_EQ(ads.AdRulesTime, clock.now);

    clock.Advance(std::chrono::milliseconds(1500));
    ads.ApplyAdRemoval(0, &mail, false);
    EXPECT_EQ(mail.scripts.size(), 1u) << "within 2 seconds of the last change";
    // ADClick does not wait out the two-second pause.
    ads.ADClick(0, &mail, false);
    EXPECT_EQ(mail.scripts.size(), 2u) << "the check box acts at once";
    EXPECT_NE(mail.scripts[1].find("\"on\": false"), std::string::npos);

    mail.scriptResult = "unchanged";
    clock.Advance(std::chrono::seconds(5));
    const TimePoint before = ads.AdRulesTime;
    ads.ApplyAdRemoval(0, &mail, false);
    EXPECT_EQ(ads.AdRulesTime, before) << "no change, no pause";
}

}  // namespace
}  // namespace nimbix
