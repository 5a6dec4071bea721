/*
 * Tests the service bar: slot geometry and scrolling by cursor position, the glide animation
 * toward a slot, drag reordering, compaction of slot numbers, placement of the toolbar panel, the
 * panel timer, the side buttons, and clicks. Services(n) sets up n visible template-height buttons
 * whose PosNum runs from 1 to n. The fake window supplies bar width, bar origin and cursor, and
 * the clock drives timing. Slots are 74 pixels apart, with a 63-pixel margin at each side of the
 * bar.
 */
#include "app/service_bar.h"

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace nimbix {
namespace {

class ServiceBarTest : public ::testing::Test, protected testing::CoreFixture {
  protected:
    // n visible services named S0..S(n-1), each at its own slot.
    void Services(int n) {
        Srv.SrvCount = n;
        for (int i = 0; i < n; ++i) {
            Srv[i].Name = "S" + std::to_string(i);
            Srv[i].Button.Exists = true;
            Srv[i].Button.Visible = true;
            Srv[i].Button.Height = ServiceBar::kTemplateHeight;
            Srv[i].PosNum = i + 1;
        }
    }
};

// When the buttons fit, the offset is (width - 126 - n*74)/2: (1000 - 126 - 370)/2 = 252, so slot
// 1 sits at 63 + 252 = 315.
TEST_F(ServiceBarTest, SlotGeometry) {
    const struct {
        int barWidth;
        int visible;
        int cursorX;
        int slot;
        int left;
    } cases[] = {
        {1000, 5, 0, 1, 315},        {1000, 5, 0, 2, 389},     // fits: centred (offset 252)
        {126 + 370, 5, 0, 1, 63},                              // exact fit: offset 0
        {500, 10, 0, 1, 65},         {500, 10, 74, 1, 65},     // overflow, start in view
        {500, 10, 300, 10, 365},     {500, 10, 480, 10, 365},  // end in view (offset -364)
        {500, 10, 187, 1, 63 - 181},                           // middle: offset -181
        {126 + 148, 10, 100, 1, 65},                           // usable width of two slots
    };
    for (const auto& c : cases) {
        Services(c.visible);
        window.barWidth = c.barWidth;
        window.cursor = {c.cursorX, 40};
        EXPECT_EQ(bar.ButtonSlotLeft(c.slot), c.left)
            << "width " << c.barWidth << ", " << c.visible << " buttons, cursor " << c.cursorX;
    }
    // The cursor counts relative to the bar's origin on the screen.
    Services(10);
    window.barWidth = 500;
    window.barOrigin = {1000, 0};
    // The cursor is 1074 on screen, but relative to the origin at 1000 it is 74, which keeps the
    // start in view at 65.
    window.cursor = {1074, 10};
    EXPECT_EQ(bar.ButtonSlotLeft(1), 65);
}

TEST_F(ServiceBarTest, GlideOverOneHundredPixels) {
    Services(1);
    window.barWidth = 1000;
    const int slot = bar.ButtonSlotLeft(1);
    Srv[0].Button.Left = slot - 100;
    std::vector<int> steps;
    for (int tick = 0; tick < 20 && Srv[0].Button.Left != slot; ++tick) {
        const int before = Srv[0].Button.Left;
        bar.Glide();
        steps.push_back(Srv[0].Button.Left - before);
    }
    // The sixteen steps add up to the 100 pixels, each shorter than the one before, ending with
    // four one-pixel steps.
    EXPECT_EQ(steps, (std::vector<int>{21, 16, 13, 11, 8, 7, 5, 4, 4, 3, 2, 2, 1, 1, 1, 1}));
    Srv[0].Button.Left = slot + 3;
    bar.Glide();
    // From three pixels right of the slot, one tick moves one pixel left.
    EXPECT_EQ(Srv[0].Button.Left, slot + 2) << "leftwards too";
}

TEST_F(ServiceBarTest, DragSwapsSlotsAsTheButtonPassesTheMiddle) {
    Services(4);
    window.barWidth = 1000;
    bar.Layout();
    const int start = Srv[0].Button.Left;
    bar.BMouseDown(0, MouseButton::kLeft, 500);
    ASSERT_TRUE(bar.Dragging);
    // Half of the 74-pixel pitch is 37, so the slots swap only once the drag passes 37 pixels.
    bar.BMouseMove(0, true, 500 + 36);  // just before the middle between slots 1 and 2
    EXPECT_EQ(Srv[0].PosNum, 1);
    bar.BMouseMove(0, true, 500 + 38);  // past it
    EXPECT_EQ(Srv[0].PosNum, 2);
    EXPECT_EQ(Srv[1].PosNum, 1);
    EXPECT_EQ(Srv[0].Button.Left, start + 38) << "the button follows the mouse";
    bar.Glide();
    EXPECT_EQ(Srv[0].Button.Left, start + 38) << "the dragged button does not glide";
    // Moving 150 pixels passes 74 + 37 = 111, so the button reaches slot 3.
    bar.BMouseMove(0, true, 500 + 150);
    EXPECT_EQ(Srv[0].PosNum, 3);
    bar.BMouseMove(0, true, 500 + 74);  // and back, slot by slot
    bar.BMouseMove(0, true, 500);
    EXPECT_EQ((std::vector<int>{Srv[0].PosNum, Srv[1].PosNum, Srv[2].PosNum, Srv[3].PosNum}),
              (std::vector<int>{1, 2, 3, 4}));
    // A move without the left button held ends the drag, and the button keeps the slot it last
    // reached.
    bar.BMouseMove(0, false, 600);  // the left button is no longer held
    EXPECT_FALSE(bar.Dragging);
    EXPECT_EQ(Srv[0].PosNum, 1);
}

TEST_F(ServiceBarTest, CompactionClosesGapsAndRemembersHiddenSlots) {
    Services(4);
    Srv[2].PosNum = 4;
    Srv[3].PosNum = 3;
    Srv[1].Button.Visible = false;
    bar.CompactButtonPositions();
    EXPECT_EQ((std::vector<int>{Srv[0].PosNum, Srv[1].PosNum, Srv[2].PosNum, Srv[3].PosNum}),
              (std::vector<int>{1, -2, 3, 2}));
    EXPECT_EQ(bar.NearestButtonSlot(bar.ButtonSlotLeft(3) + 10), 3);
}

TEST_F(ServiceBarTest, ToolbarPlaceAndButtonsOfAStoppedService) {
    Services(3);
    bar.Layout();
    Srv[1].Button.AutoGray = true;
    bar.PlaceOpPan(1, true);
    EXPECT_TRUE(bar.OpPan.Visible);
    EXPECT_EQ(bar.OpPan.Tag, 1);
    EXPECT_EQ(bar.OpPan.Left, Srv[1].Button.Left);
    // The panel sits directly below its button, and for a stopped service all four of its buttons
    // are disabled.
    EXPECT_EQ(bar.OpPan.Top, ServiceBar::kButtonTop + ServiceBar::kTemplateHeight);
    EXPECT_FALSE(bar.OpPan.RefreshEnabled || bar.OpPan.UnloadEnabled || bar.OpPan.BackEnabled ||
                 bar.OpPan.ForwardEnabled);
    // A right click moves the panel to service 2, which is running, so refresh is enabled there.
    bar.BMouseDown(2, MouseButton::kRight, 0);
    EXPECT_EQ(bar.OpPan.Tag, 2);
    EXPECT_TRUE(bar.OpPan.RefreshEnabled);
}

TEST_F(ServiceBarTest, ToolbarFollowsTheMouseAndHidesOutsideItsZone) {
    Services(3);
    window.barOrigin = {100, 200};
    bar.Layout();
    bar.PlaceOpPan(0, true);
    const int ox = 100 + Srv[1].Button.Left;
    const int oy = 200 + ServiceBar::kButtonTop;
    window.cursor = {ox + 10, oy + 10};  // over the next button
    // With the cursor over the next button, the panel follows it to that service.
    bar.TimerPanTimer(clock.now, false);
    EXPECT_EQ(bar.OpPan.Tag, 1);
    EXPECT_TRUE(bar.OpPan.Visible);
    window.cursor = {ox + ServiceBar::kTemplateWidth + 6, oy + 5};  // 6 pixels beside: in
    bar.TimerPanTimer(clock.now, false);
    EXPECT_TRUE(bar.OpPan.Visible);
    window.cursor = {ox + 10, oy + ServiceBar::kTemplateHeight + ServiceToolbarPanel::kHeight + 4};
    bar.TimerPanTimer(clock.now, false);
    EXPECT_FALSE(bar.OpPan.Visible) << "more than 3 pixels below the toolbar";
}

TEST_F(ServiceBarTest, FirstTickAsksForUpdatesOnceThenThirtyMilliseconds) {
    Services(1);
    int requests = 0;
    bar.RequestUpdateInfo = [&] { ++requests; };
    // The timer starts at one second; the first tick requests update info and returns 30 ms, and
    // later ticks return 30 ms without asking again.
    EXPECT_EQ(bar.TimerInterval(), 1000);
    EXPECT_EQ(bar.TimerPanTimer(clock.now, false), 30);
    EXPECT_EQ(bar.TimerPanTimer(clock.now, false), 30);
    EXPECT_EQ(requests, 1);
}

TEST_F(ServiceBarTest, SideButtonsShowNearTheirEdge) {
    Services(1);
    window.barWidth = 1000;
    window.cursor = {99, 500};
    bar.TimerPanTimer(clock.now, false);
    // Near the left edge the back, forward and send buttons show, while the other two stay hidden.
    EXPECT_TRUE(bar.Side.Back && bar.Side.Forward && bar.Side.Send);
    EXPECT_FALSE(bar.Side.Login || bar.Side.GooglePlus);
    // Near the right edge at the top, the login-side buttons show and back hides.
    window.cursor = {1000 - bar.Side.PanelLoginWidth - 99, 5};
    bar.Side.PanelLoginVisible = true;
    bar.TimerPanTimer(clock.now, false);
    EXPECT_FALSE(bar.Side.Back);
    EXPECT_TRUE(bar.Side.Login && bar.Side.GooglePlus && bar.Side.PanelLoginVisible);
    window.cursor = {990, 400};  // far below the accounts panel
    bar.TimerPanTimer(clock.now, false);
    EXPECT_FALSE(bar.Side.PanelLoginVisible);
    // With the compose view open the send button blinks in quarter seconds.
    window.cursor = {500, 5};
    int shown = 0;
    for (int q = 0; q < 8; ++q) {
        bar.TimerPanTimer(clock.now, true);
        shown += bar.Side.Send ? 1 : 0;
        clock.Advance(std::chrono::milliseconds(250));
    }
    // Over eight quarter-second ticks, send is shown in four of them.
    EXPECT_EQ(shown, 4);
}

TEST_F(ServiceBarTest, ClicksAndDoubleClicks) {
    WriteBuiltinCatalogue();
    catalogue.LoadCatalogue();
    bar.SetFullShowIco = [this](bool full) { catalogue.SetFullShowIco(full); };
    // A click on another service hides the toolbar and keeps a page of that service.
    window.BrowserOf(3).location = "https://www.example.com/calendar/render?x=1";
    const std::size_t before = window.BrowserOf(3).navigations.size();
    // Selecting service 3 keeps its current page, with no navigation.
    bar.BClick(3);
    EXPECT_FALSE(bar.OpPan.Visible);
    EXPECT_EQ(window.BrowserOf(3).navigations.size(), before);
    bar.BClick(3);
    EXPECT_TRUE(bar.OpPan.Visible) << "a click on the selected service shows its toolbar";
    // A click on a hidden button does nothing.
    bar.BClick(12);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 3);
    // Middle click: the current page of a loaded service, the start address of a stopped one.
    bar.BMouseDown(3, MouseButton::kMiddle, 0);
    EXPECT_EQ(window.opened.back(), "https://www.example.com/calendar/render?x=1");
    Srv[3].Button.AutoGray = true;
    bar.BMouseDown(3, MouseButton::kMiddle, 0);
    EXPECT_EQ(window.opened.back(), "https://www.example.com/calendar/");
    // The double click switches the button style and opens the last entry.
    const bool large = Srv[0].Button.Height == ServiceBar::kTemplateHeight;
    // The double click switches button height and selects the last service; with false, only the
    // height switches back.
    bar.PanelBtnDblClick(true);
    EXPECT_NE(Srv[0].Button.Height == ServiceBar::kTemplateHeight, large);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), Srv.SrvCount - 1);
    bar.BClick(0);
    bar.PanelBtnDblClick(false);
    EXPECT_EQ(Srv[0].Button.Height == ServiceBar::kTemplateHeight, large);
    EXPECT_EQ(ActiveServiceIndex(Srv, true), 0) << "the command only switches";
}

}  // namespace
}  // namespace nimbix
