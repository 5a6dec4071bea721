#include "routing/command_channel.h"

#include <gtest/gtest.h>

#include "routing/url_origin.h"

namespace nimbix {
namespace {

constexpr const char* kSettingsPage = "http://127.0.0.1:47831/settings/v1.0/?";
constexpr const char* kUpdatePage = "https://nimbix.example.org/update/";
constexpr const char* kOnSettings = "http://127.0.0.1:47831/settings/v1.0/?&poststatus=sending";

class CommandChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Srv.SrvCount = 3;
        Srv[0].Name = "Gmail";
        Srv[1].Name = "Calendar";
        Srv[2].Name = "Settings";
        CommandTargets t;
        auto log = [this](std::string line) { calls.push_back(std::move(line)); };
        t.ShowAll = [log] { log("ShowAll"); };
        t.HideAll = [log] { log("HideAll"); };
        t.ResetAll = [log] { log("ResetAll"); };
        t.SetFullShowIco = [log](bool full) { log(full ? "ShowIco" : "HideIco"); };
        t.ReverseIco = [log] { log("ReverseIco"); };
        t.SetServiceShown = [log](const std::string& n, bool s) {
            log((s ? "Show " : "Hide ") + n);
        };
        t.SetServiceStart = [log](const std::string& n, bool s) {
            log((s ? "StOn " : "StOff ") + n);
        };
        t.IESetting = [log] { log("IESetting"); };
        t.OptimizedIE = [log] { log("OptimizedIE"); };
        t.SetAutoStart = [log](bool on) { log(on ? "AutoStart on" : "AutoStart off"); };
        t.StoreUpdateInfo = [log](const std::string& r) { log("Update " + r); };
        t.OpenUrlInService = [log](const std::string& u, const std::string& n) {
            log("Open " + u + " in [" + n + "]");
        };
        channel.SetTargets(std::move(t));
        channel.SetProductAddresses([] { return std::string(kSettingsPage); }, kUpdatePage);
    }
    // A title from the settings page.
    std::vector<std::string> Title(const std::string& text) {
        calls.clear();
        handled = channel.ProcessCommand(text, 2, kOnSettings, false);
        return calls;
    }

    ServiceTable Srv;
    CommandChannel channel{Srv, {}};
    std::vector<std::string> calls;
    bool handled = false;
};

using Calls = std::vector<std::string>;

TEST_F(CommandChannelTest, TokensRunInTableOrderOnWhatIsLeft) {
    EXPECT_EQ(Title("#nx-cmd=ShowIco:"), Calls{"ShowIco"}) << "\"Show:\" is not in what is left";
    EXPECT_EQ(Title("#nx-cmd=Show:gMAIL"), Calls{"Show gMAIL"});
    EXPECT_EQ(Title("#nx-cmd=Hide:Maps Show:Drive"), Calls{"Show Drive"});
    EXPECT_EQ(Title("#nx-cmd=HideAll:Show:Calendar"), (Calls{"HideAll", "Show Calendar"}));
    EXPECT_EQ(Title("#nx-cmd=ShowAll:HideAll:ResetAll:HideIco:ShowIco:ReverseIco:"),
              (Calls{"ShowAll", "HideAll", "ResetAll", "HideIco", "ShowIco", "ReverseIco"}));
    EXPECT_EQ(Title("#nx-cmd=StOff:Gmail"), Calls{"StOff Gmail"});
    EXPECT_EQ(Title("#nx-cmd=AutoStart:OnacIESetting:"), Calls{"IESetting"})
        << "a token counts only after every token found before it";
    EXPECT_EQ(Title("#nx-cmd=acIESetting:acOptimizedIE:AutoStart:Off"),
              (Calls{"IESetting", "OptimizedIE", "AutoStart off"}));
    EXPECT_EQ(Title("#nx-cmd=www.Navigate:https://x.org/a%20b+c"),
              Calls{"Open https://x.org/a%20b+c in []"});
    EXPECT_EQ(Title("#nx-cmd=wwwCALENDAR.Navigate:https://www.example.com/calendar/"),
              Calls{"Open https://www.example.com/calendar/ in [Calendar]"});
    EXPECT_EQ(Title("#nx-cmd=wwwCalendar.Navigate:x"), Calls{});
    EXPECT_TRUE(handled) << "a marker without a known token is still consumed";
    EXPECT_EQ(Title("no marker Show:Gmail"), Calls{});
    EXPECT_FALSE(handled);
}

TEST_F(CommandChannelTest, OnlyProductPagesOfTheTwoBrowsersMaySend) {
    // The marker anywhere in an address of the product server, query or fragment.
    EXPECT_TRUE(channel.ProcessCommand("http://127.0.0.1:47831/settings/v1.0/?x#nx-cmd=Hide:Maps",
                                       2, kOnSettings, true));
    EXPECT_TRUE(
        channel.ProcessCommand("http://127.0.0.1:47831/p?#nx-cmd=ShowAll:", 2, kOnSettings, true));
    const struct {
        std::string text;
        int tag;
        std::string location;
        bool navigation;
        const char* why;
    } refused[] = {
        {"#nx-cmd=Hide:Maps", 0, kOnSettings, false, "another service's browser"},
        {"#nx-cmd=Hide:Maps", -1, kOnSettings, false, "the general browser"},
        {"#nx-cmd=Hide:Maps", 2, "https://evil.example/settings/v1.0/", false,
         "another site in the settings tab"},
        {"#nx-cmd=Hide:Maps", 2, "http://127.0.0.1:47832/settings/v1.0/", false, "another port"},
        {"#nx-cmd=Hide:Maps", 2, "http://127.0.0.1.evil.example:47831/", false,
         "a prefix is no origin"},
        {"https://evil.example/#nx-cmd=Hide:Maps", 2, kOnSettings, true,
         "a foreign frame's navigation"},
        {"#nx-cmd=nxUpExeData:1|2|3|4|", -2, kOnSettings, false,
         "the update browser off the update page"},
    };
    for (const auto& r : refused) {
        calls.clear();
        EXPECT_FALSE(channel.ProcessCommand(r.text, r.tag, r.location, r.navigation)) << r.why;
        EXPECT_TRUE(calls.empty()) << r.why;
    }
    calls.clear();
    EXPECT_TRUE(channel.ProcessCommand("#nx-cmd=nxUpExeData:100000|abc|https://x/|ver|", -2,
                                       "https://nimbix.example.org/update/?Now=1&", false));
    EXPECT_EQ(calls, Calls{"Update 100000|abc|https://x/|ver|"});
}

TEST(UrlOrigin, ParsedNotCompared) {
    EXPECT_TRUE(SameOrigin("http://127.0.0.1/a", "HTTP://127.0.0.1:80/b?c"));
    EXPECT_TRUE(SameOrigin("https://User@Mail.Example.com/x", "https://mail.example.com:443"));
    EXPECT_FALSE(SameOrigin("https://a.example", "http://a.example"));
    EXPECT_FALSE(SameOrigin("http://a.example.evil/", "http://a.example/"));
    EXPECT_FALSE(SameOrigin("http://a.example@evil.example/", "http://a.example/"));
    EXPECT_FALSE(SameOrigin("javascript:alert(1)", "javascript:alert(1)"));
    EXPECT_FALSE(ParseOrigin("http://host:99999/").has_value());
    EXPECT_FALSE(ParseOrigin("http:///nohost").has_value());
    EXPECT_EQ(ParseOrigin("http://[::1]:8080/x")->host, "[::1]");
}

}  // namespace
}  // namespace nimbix
