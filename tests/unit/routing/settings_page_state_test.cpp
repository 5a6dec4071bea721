/*
 * Checks how the settings page state reacts when services are hidden, shown and set to start,
 * using a five-entry catalogue that the shared core fixture loads. Each test reads positions and
 * start flags from Srv and the elements pushed to the page browser of the last catalogue entry.
 */
#include "routing/settings_page_state.h"

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace nimbix {
namespace {

class SettingsPageStateTest : public ::testing::Test, protected testing::CoreFixture {
  protected:
    void SetUp() override {
        // With entries in this order, Docs has index 2 and Maps index 3; only Mail and Settings
        // carry Start=True.
        fs.files[kCatalogueFile] =
            "[~Mail]\nStart=True\n[~Calendar]\n[~Docs]\n[~Maps]\n[~Settings]\nStart=True\n";
        catalogue.LoadCatalogue();
    }
    std::vector<int> Positions() const {
        std::vector<int> p;
        for (int i = 0; i < Srv.SrvCount; ++i) {
            p.push_back(Srv[i].PosNum);
        }
        return p;
    }
    std::vector<std::string>& PageElements() { return window.BrowserOf(Srv.SrvCount - 1).elements; }
};

TEST_F(SettingsPageStateTest, HidingAndShowingKeepsTheRememberedSlot) {
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 3, 4, 5}));
    page.SetServiceShown("docs", false);
    // Hiding Docs turns its own slot into -3 so it can be restored, and every entry after it moves
    // up one place.
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, -3, 3, 4}));
    EXPECT_FALSE(Srv[2].Start);
    // The service name is matched regardless of case.
    page.SetServiceShown("DOCS", true);
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Srv[2].Button.Visible);
}

TEST_F(SettingsPageStateTest, StartFlagsAndAutoStart) {
    page.SetServiceShown("Maps", false);
    PageElements().clear();
    page.SetServiceStart("Maps", true);
    EXPECT_TRUE(Srv[3].Button.Visible) << "starting a hidden service shows it";
    EXPECT_TRUE(page.IsAutoStartOn());
    EXPECT_NE(std::find(PageElements().begin(), PageElements().end(), "st_on_3=inline"),
              PageElements().end());

    // Switching auto-start off leaves exactly the last entry's start flag on.
    page.SetAutoStart(false);
    EXPECT_FALSE(page.IsAutoStartOn());
    for (int i = 0; i < Srv.SrvCount; ++i) {
        EXPECT_EQ(Srv[i].Start, i == Srv.SrvCount - 1) << Srv[i].Name;
    }
    // The last entry's start flag alone does not switch it on; the same state changes nothing.
    page.SetServiceStart("Settings", true);
    EXPECT_FALSE(page.IsAutoStartOn());
    PageElements().clear();
    page.SetAutoStart(false);
    // Setting auto-start to the state it already has pushes no page elements.
    EXPECT_TRUE(PageElements().empty());
}

}  // namespace
}  // namespace nimbix
