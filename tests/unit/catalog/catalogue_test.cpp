/*
 * Tests the catalogue loader and the service table it fills. LoadCatalogue reads the catalogue
 * file from the fixture's fake file system into Srv and creates a page and a browser per service.
 * It then applies the user's per-service settings, loads the start services and may set an
 * auto-start entry. SaveServiceSettings writes those choices back, and ApplyServiceSettings
 * re-reads them either from the catalogue alone or together with the saved settings. Free
 * functions are tested here as well: ActiveServiceIndex, MarkServiceButtons, FindServiceByUrl and
 * HasTabQuery.
 */
#include "catalog/catalogue.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "routing/service_lookup.h"

namespace nimbix {
namespace {

class CatalogueTest : public ::testing::Test, protected testing::CoreFixture {};

// In the built-in catalogue only indices 0–9 and 20–21 have visible buttons. Page names are "Tab"
// plus the service name, and each browser's tag equals its index.
TEST_F(CatalogueTest, BuiltInCatalogueHasTheTwentyTwoServices) {
    WriteBuiltinCatalogue();
    catalogue.LoadCatalogue();
    ASSERT_EQ(Srv.SrvCount, 22);
    const char* names[] = {"Gmail",   "GooglePlus", "Contacts", "Calendar",  "Drive",    "Play",
                           "Maps",    "News",       "Groups",   "Translate", "Wallet",   "Blogger",
                           "YouTube", "Finance",    "Music",    "Voice",     "WebTools", "AdWords",
                           "AdSense", "Analytics",  "Account",  "Settings"};
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(Srv[i].Name, names[i]);
        EXPECT_EQ(Srv[i].Button.Visible, i < 10 || i > 19) << names[i];
        EXPECT_EQ(window.pageNames[static_cast<std::size_t>(i)], std::string("Tab") + names[i]);
        EXPECT_EQ(Srv[i].Browser->Tag(), i);
    }
    // A caption can differ from the name, as for services 1, 17 and 21.
    EXPECT_EQ(Srv[1].Caption, "Google+");
    EXPECT_EQ(Srv[17].Caption, "Adwords");
    EXPECT_EQ(Srv[21].Caption, "Nimbix");
    EXPECT_EQ(Srv[11].Ico, "blogger.ico");
    EXPECT_EQ(catalogue.BuildVersion, "ver. 4.1.19");
    // The build version is also shown on status panel 2.
    EXPECT_EQ(window.status[2], "ver. 4.1.19");

    // Addresses and masks come from the host settings, in the catalogue's order.
    EXPECT_EQ(Srv[0].URL, "https://mail.example.com/mail/");
    EXPECT_EQ(Srv[0].SubURL[0], "mail.example.");
    EXPECT_EQ(Srv[1].SubURL[1], "https://www.example.com/settings/plus#");
    EXPECT_EQ(Srv[3].SubURL[0], "example.*/calendar");
    EXPECT_EQ(Srv[4].SubURL[2], "spreadsheets.example.");
    // The settings service address is built from ProductServerHost when the catalogue text is
    // made, not stored literally.
    EXPECT_EQ(Srv[21].URL, "http://" + hosts.ProductServerHost + "/settings/v1.0/?");
    // ReadCatalogueValue finds the section without regard to case and returns "" when the key is
    // absent.
    EXPECT_EQ(catalogue.ReadCatalogueValue("calendar", "Logout"),
              "https://www.example.com/calendar/logout");
    EXPECT_EQ(
        catalogue.ReadCatalogueValue("GooglePlus", "Logout"),
        "https://www.example.com/accounts/ServiceLoginAuth?continue=https://plus.example.com");
    EXPECT_EQ(catalogue.ReadCatalogueValue("Drive", "Logout"), "");
    // No '{' may survive in the text built from the host settings.
    EXPECT_EQ(BuiltinCatalogueText(hosts).find('{'), std::string::npos);
}

// Services 0, 3 and 21 start. They are opened from the last to the first, so service 0 ends up
// current and its page and title are set. Its browser gets the loading page twice and then its
// address, while a non-starting service gets only the loading page.
TEST_F(CatalogueTest, StartServicesOpenLastFirstLeavingWebmailCurrent) {
    WriteBuiltinCatalogue();
    catalogue.LoadCatalogue();
    EXPECT_TRUE(Srv[0].Start);
    EXPECT_TRUE(Srv[3].Start);
    EXPECT_TRUE(Srv[21].Start);
    EXPECT_EQ(ActiveServiceIndex(Srv, bar.TimerPanEnabled), 0);
    EXPECT_EQ(window.activePage, Srv[0].Tab);
    EXPECT_EQ(window.applicationTitle, "Gmail");
    EXPECT_EQ(window.BrowserOf(0).navigations,
              (std::vector<std::string>{"about:Loading Gmail...", "about:Loading Gmail...",
                                        "https://mail.example.com/mail/"}));
    EXPECT_EQ(window.BrowserOf(1).navigations,
              (std::vector<std::string>{"about:Loading Google+..."}))
        << "services that do not start load nothing";
    EXPECT_TRUE(autostart.entry.has_value())
        << "a start service other than the last turns auto-start on";
    // The auto-start entry is the quoted program path followed by /HideToTray.
    EXPECT_EQ(*autostart.entry, "\"/opt/nimbix/Nimbix\" /HideToTray");
    // Settings is always placed last.
    EXPECT_EQ(Srv[21].PosNum, bar.CountVisibleButtons());
}

// In the catalogue only the words true and false count, in any letter case; "no", "0" and "1" fall
// back to the defaults (visible, not started). Sections without "~" are not services, but [Build]
// still supplies the version.
TEST_F(CatalogueTest, EnableAndStartSpellingsAndNonServiceSections) {
    fs.files[kCatalogueFile] =
        "[~A]\nEnable=false\nStart=true\n"
        "[~B]\nEnable=no\nStart=1\n"
        "[Build]\nVersion=v9\n"
        "[Other]\nURL=x\n"
        "[~C]\nEnable=FaLsE\nStart=TRUE\n"
        "[~D]\nEnable=0\n"
        "[~Settings]\nStart=False\n";
    catalogue.LoadCatalogue();
    ASSERT_EQ(Srv.SrvCount, 5);
    EXPECT_EQ(Srv[2].Name, "C") << "the k-th \"~\" section is service k";
    const struct {
        int index;
        bool visible;
        bool start;
    } expected[] = {
        {0, false, false}, {1, true, false}, {2, false, false}, {3, true, false}, {4, true, false}};
    // A hidden service loses its start flag.
    for (const auto& e : expected) {
        EXPECT_EQ(Srv[e.index].Button.Visible, e.visible) << Srv[e.index].Name;
        EXPECT_EQ(Srv[e.index].Start, e.start) << Srv[e.index].Name;
    }
    EXPECT_EQ(catalogue.BuildVersion, "v9");
}

TEST_F(CatalogueTest, InvalidDuplicateAndSurplusSectionsAreSkipped) {
    // Each of these except the first is skipped: a leading digit, a case-insensitive duplicate of
    // the first, a space, non-ASCII letters, an empty name. The first name plus S0 to S99 fill the
    // table; the rest are dropped and reported on status panel 1.
    std::string text = "[~Good]\n[~9Lives]\n[~good]\n[~bad name]\n[~Ünï]\n[~]\n";
    for (int i = 0; i < 105; ++i) {
        text += "[~S" + std::to_string(i) + "]\n";
    }
    fs.files[kCatalogueFile] = text;
    catalogue.LoadCatalogue();
    EXPECT_EQ(Srv.SrvCount, kMaxServices);
    EXPECT_EQ(Srv[0].Name, "Good");
    EXPECT_EQ(Srv[1].Name, "S0");
    EXPECT_EQ(Srv[100].Name, "S99");
    EXPECT_NE(window.status[1].find("skipped"), std::string::npos);
}

TEST_F(CatalogueTest, MissingCatalogueLoadsNothingAndSavesNothing) {
    // With no catalogue file nothing loads, the version is "ver. ?", and saving leaves the
    // existing settings text unchanged.
    Settings() = "[~Gmail]\nPosNum=3\n";
    catalogue.LoadCatalogue();
    EXPECT_EQ(Srv.SrvCount, 0);
    EXPECT_EQ(catalogue.BuildVersion, "ver. ?");
    catalogue.SaveServiceSettings();
    EXPECT_EQ(Settings(), "[~Gmail]\nPosNum=3\n");
}

TEST_F(CatalogueTest, UserSettingsOverrideAndSurviveARoundTrip) {
    WriteBuiltinCatalogue();
    // User settings use numbers: Enable=0 hides and also makes PosNum negative. IgnoreURL slots
    // may be sparse (0 and 3). With service 0 no longer starting, services 3, 4 and 21 start, and
    // the lowest, Calendar, ends up active.
    Settings() =
        "[~Gmail]\nEnable=1\nStart=0\nPosNum=2\n"
        "[~Drive]\nEnable=1\nStart=1\nPosNum=1\nIgnoreURL0=/ads/\nIgnoreURL3=tracker\n"
        "[~Maps]\nEnable=0\n"
        "[~Wallet]\nEnable=True\n";
    catalogue.LoadCatalogue();
    const int drive = IndexOf("Drive");
    EXPECT_EQ(Srv[drive].PosNum, 1);
    EXPECT_EQ(Srv[0].PosNum, 2);
    EXPECT_TRUE(Srv[drive].Start);
    EXPECT_FALSE(Srv[0].Start);
    EXPECT_FALSE(Srv[IndexOf("Maps")].Button.Visible);
    EXPECT_LT(Srv[IndexOf("Maps")].PosNum, 0);
    EXPECT_FALSE(Srv[IndexOf("Wallet")].Button.Visible) << "\"True\" is no number: the default";
    EXPECT_EQ(Srv[drive].IgnoreURL[0], "/ads/");
    EXPECT_EQ(Srv[drive].IgnoreURL[3], "tracker");
    EXPECT_EQ(ActiveServiceIndex(Srv, true), IndexOf("Calendar"));

    catalogue.SaveServiceSettings();
    // Snapshot taken after saving, used to compare the later reload.
    ServiceTable saved = Srv;
    // A catalogue-only reload restores the catalogue's choices and keeps the ignore lists.
    catalogue.ApplyServiceSettings(true);
    EXPECT_EQ(Srv[drive].PosNum, drive + 1);
    EXPECT_FALSE(Srv[drive].Start);
    EXPECT_TRUE(Srv[IndexOf("Maps")].Button.Visible);
    EXPECT_EQ(Srv[drive].IgnoreURL[0], "/ads/");

    // The saved settings give the same state again.
    catalogue.ApplyServiceSettings(false);
    for (int i = 0; i < Srv.SrvCount; ++i) {
        EXPECT_EQ(Srv[i].PosNum, saved[i].PosNum) << Srv[i].Name;
        EXPECT_EQ(Srv[i].Button.Visible, saved[i].Button.Visible) << Srv[i].Name;
        EXPECT_EQ(Srv[i].Start, saved[i].Start) << Srv[i].Name;
    }
    EXPECT_NE(Settings().find("IgnoreURL3=tracker"), std::string::npos);
}

TEST_F(CatalogueTest, ButtonStyleIsStoredAndSmallButtonsAreShort) {
    WriteBuiltinCatalogue();
    // A name in missingIcons gives that service's button no glyph.
    window.missingIcons = {"Play"};
    catalogue.LoadCatalogue();
    EXPECT_TRUE(Srv[0].Button.HasGlyph);
    EXPECT_FALSE(Srv[IndexOf("Play")].Button.HasGlyph);
    // Small style sets each button to kSmallButtonHeight and the panel to 6 more. It stores
    // FullShowIco=0, and the full style stores 1.
    catalogue.SetFullShowIco(false);
    EXPECT_EQ(Srv[0].Button.Height, ServiceBar::kSmallButtonHeight);
    EXPECT_EQ(bar.PanelHeight(), ServiceBar::kSmallButtonHeight + 6);
    EXPECT_NE(Settings().find("FullShowIco=0"), std::string::npos);
    catalogue.SetFullShowIco(true);
    EXPECT_EQ(Srv[0].Button.Height, ServiceBar::kTemplateHeight);
    EXPECT_NE(Settings().find("FullShowIco=1"), std::string::npos);
}

TEST_F(CatalogueTest, MarkServiceButtonsColoursCaptions) {
    WriteBuiltinCatalogue();
    catalogue.LoadCatalogue();
    Srv[2].Button.AutoGray = true;
    // Marking index 3 presses only that button: a pressed caption is black, an AutoGray one grey,
    // the others blue.
    bar.MarkServiceButtons(3);
    EXPECT_TRUE(Srv[3].Button.Down);
    EXPECT_FALSE(Srv[0].Button.Down);
    EXPECT_EQ(Srv[3].Button.Color, CaptionColor::kBlack);
    EXPECT_EQ(Srv[2].Button.Color, CaptionColor::kGrey);
    EXPECT_EQ(Srv[1].Button.Color, CaptionColor::kBlue);
    Srv[5].Button.Down = true;
    // A negative index keeps every pressed state and only recolours, so the already pressed
    // service 5 turns black.
    bar.MarkServiceButtons(-1);
    EXPECT_TRUE(Srv[3].Button.Down) << "a negative index keeps the pressed states";
    EXPECT_EQ(Srv[5].Button.Color, CaptionColor::kBlack);
}

// ActiveServiceIndex gives -1 while its second argument is false; otherwise it gives the highest
// index whose button is both visible and pressed, or -1 if there is none.
TEST(ActiveService, HighestPressedVisibleButtonOnceTheBarRuns) {
    ServiceTable Srv;
    Srv.SrvCount = 4;
    for (int i = 0; i < 4; ++i) {
        Srv[i].Button.Visible = true;
    }
    Srv[1].Button.Down = true;
    Srv[2].Button.Down = true;
    EXPECT_EQ(ActiveServiceIndex(Srv, false), -1);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 2);
    Srv[2].Button.Visible = false;
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 1);
    Srv[1].Button.Down = false;
    EXPECT_EQ(ActiveServiceIndex(Srv, true), -1);
    // The table's index operator throws for index 101.
    EXPECT_THROW(Srv[101], std::out_of_range);
    EXPECT_NO_THROW(Srv[-5]);
}

// FindServiceByUrl returns the lowest-index service whose address or masks match, or kNoService
// when none does.
TEST_F(CatalogueTest, OwnerOfAnAddressIsTheEarliestMatch) {
    WriteBuiltinCatalogue();
    catalogue.LoadCatalogue();
    const struct {
        const char* url;
        const char* owner;
    } cases[] = {
        {"https://mail.example.com/mail/u/0/#inbox", "Gmail"},
        {"https://www.example.com/calendar/render", "Calendar"},
        {"https://www.example.com/contacts_v2/u/0/#contacts", "Contacts"},
        {"https://docs.example.com/document/d/1", "Drive"},
        {"https://www.example.com/dashboard/", "Account"},
        {"http://127.0.0.1:47831/settings/v1.0/?", "Settings"},
        {"https://elsewhere.org/", nullptr},
    };
    for (const auto& c : cases) {
        const int owner = FindServiceByUrl(Srv, c.url);
        if (c.owner == nullptr) {
            EXPECT_EQ(owner, kNoService) << c.url;
        } else {
            ASSERT_GE(owner, 0) << c.url;
            EXPECT_EQ(Srv[owner].Name, c.owner) << c.url;
        }
    }
    // The cases show that "tab=" counts only right after '?' or '&'. Text that begins with "?tab="
    // does not count, and neither does "tabs=".
    EXPECT_TRUE(HasTabQuery("https://drive.example.com/?tab=mo"));
    EXPECT_TRUE(HasTabQuery("x&tab=1"));
    EXPECT_FALSE(HasTabQuery("?tab=mo"));
    EXPECT_FALSE(HasTabQuery("https://x/?tabs=1"));
}

}  // namespace
}  // namespace nimbix
