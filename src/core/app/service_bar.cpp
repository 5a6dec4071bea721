/*
 * Models the service bar: where each button's slot lies, how buttons glide to their slots, their
 * looks and selection, dragging, the floating toolbar and the side buttons. State is kept in the
 * shared ServiceTable records (PosNum, Button) and in the bar's own fields, and the Qt bar redraws
 * from them. Layout snaps buttons to their slots on resize, and the bar timer (TimerPanTimer) then
 * moves them step by step with Glide. The timer also moves the toolbar with the cursor and updates
 * the side buttons. Mouse handlers change PosNum while dragging, and the buttons then glide to the
 * new slots.
 */
#include "app/service_bar.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "routing/service_lookup.h"
#include "routing/url_decode.h"

namespace nimbix {

namespace {

// Quarter seconds since local midnight, rounded half to even.
long long QuarterSecondsOfDay(TimePoint now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The part of a second that the whole-second time_t drops. Adding it lets the quarter count
    // change four times a second.
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(t);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           std::chrono::duration<double>(sinceSecond).count();
    // For example, 10:00:01.3 is 36001.3 s, which gives 144005.2 quarters and rounds to 144005.
    return static_cast<long long>(std::nearbyint(seconds * 4));
}

}  // namespace

ServiceBar::ServiceBar(ServiceTable& srv, WindowPort& window) : Srv(srv), window_(window) {}

int ServiceBar::CountVisibleButtons() const {
    int n = 0;
    for (int i = 0; i < Srv.SrvCount; ++i) {
        n += Srv[i].Button.Visible ? 1 : 0;
    }
    return n;
}

// Slots are 74 px apart (69 + 5). With 5 visible buttons and a 700 px bar, avail is 574 and the
// row is centred: offset is (574 - 370) / 2 = 102, so slot 1 sits at 102 + 63 = 165.
int ServiceBar::ButtonSlotLeft(int position) const {
    const int w = kTemplateWidth + kSlotGap;
    const int total = CountVisibleButtons() * w;
    const int avail = window_.BarWidth() - 2 * kMargin;
    int offset = (avail - total) / 2;
    if (offset < 0) {
        // The row does not fit: it scrolls with the cursor, start in view at x = W, end in view
        // at x = avail - W.
        double x = window_.CursorPos().x - window_.BarOrigin().x;
        if (x < w) {
            x = w;
        }
        if (x > avail - w) {
            x = avail - w;
        }
        // d is negative here: the row's overflow.
        const double d = avail - total;
        const double span = 2.0 * w - avail;
        if (span == 0) {
            // Usable width of exactly two slots: the formula has no slope; keep the start in view.
            offset = kScrollStartOffset;
        } else {
            // Linear in the clamped cursor x. With 10 buttons (740 px) and avail 574, d = -166 and
            // span = -426. At x = 74 the offset is 0 + 2. At x = 500 it is -166 + 2, so the row
            // moves left by exactly its overflow.
            offset =
                static_cast<int>(std::nearbyint(-d / span * x + d / span * w)) + kScrollStartOffset;
        }
    }
    return (position - 1) * w + offset + kMargin;
}

// A strict < keeps the lower slot when two slots are equally near.
int ServiceBar::NearestButtonSlot(int left) const {
    int best = 100000;
    int result = 0;
    for (int k = 1; k <= Srv.SrvCount; ++k) {
        const int distance = std::abs(ButtonSlotLeft(k) - left);
        if (distance < best) {
            best = distance;
            result = k;
        }
    }
    return result;
}

// Hidden records get a negative PosNum and are never > j, so only visible positions are
// renumbered.
void ServiceBar::CompactButtonPositions() {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        const int magnitude = std::abs(Srv[i].PosNum);
        Srv[i].PosNum = Srv[i].Button.Visible ? magnitude : -magnitude;
    }
    // For each position j that no record holds, every higher position drops by one, and this
    // repeats until j is filled (at most SrvCount - 1 times). For example, {1,3,5} becomes {1,2,4}
    // at j = 2 and then {1,2,3} at j = 3.
    for (int j = 1; j <= Srv.SrvCount; ++j) {
        for (int repeat = 0; repeat < Srv.SrvCount - 1; ++repeat) {
            bool taken = false;
            for (int i = 0; i < Srv.SrvCount && !taken; ++i) {
                taken = Srv[i].PosNum == j;
            }
            if (taken) {
                break;
            }
            for (int i = 0; i < Srv.SrvCount; ++i) {
                if (Srv[i].PosNum > j) {
                    --Srv[i].PosNum;
                }
            }
        }
    }
}

void ServiceBar::SetButtonImage(int index, bool withIcon) {
    ServiceButton& button = Srv[index].Button;
    if (withIcon) {
        // A service without an icon keeps its look.
        if (window_.HasServiceIcon(Srv[index].Name)) {
            button.HasGlyph = true;
            button.TextAtBottom = true;
            button.Height = kTemplateHeight;
        }
    } else {
        button.HasGlyph = false;
        button.TextAtBottom = false;
        button.Height = kSmallButtonHeight;
    }
    // The bar's height follows the button just set: 53 + 6 = 59 with an icon, 22 + 6 = 28 without.
    panelHeight_ = button.Height + 6;
}

void ServiceBar::MarkServiceButtons(int index) {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        ServiceButton& button = Srv[i].Button;
        if (index >= 0) {
            button.Down = i == index;
        }
        // Pressed wins over not loaded, so a pressed button that is not loaded still gets a black
        // caption.
        button.Color = button.Down       ? CaptionColor::kBlack
                       : button.AutoGray ? CaptionColor::kGrey
                                         : CaptionColor::kBlue;
    }
}

void ServiceBar::PlaceOpPan(int index, bool show) {
    if (index < 0 || index >= Srv.SrvCount) {
        return;
    }
    const ServiceButton& button = Srv[index].Button;
    // Directly under the button, 3 px from the bar's top.
    OpPan.Top = kButtonTop + button.Height;
    OpPan.Left = button.Left;
    OpPan.Visible = show;
    OpPan.Tag = index;
    // A service that is not loaded (grey) gets no refresh, stop or history actions.
    const bool loaded = !button.AutoGray;
    OpPan.RefreshEnabled = loaded;
    OpPan.UnloadEnabled = loaded;
    OpPan.BackEnabled = loaded;
    OpPan.ForwardEnabled = loaded;
}

void ServiceBar::BClick(int i) {
    TSrv& srv = Srv[i];
    if (!srv.Button.Visible) {
        return;
    }
    // A click on the selected service shows its toolbar; a click on another hides it.
    PlaceOpPan(i, srv.Button.Down);
    // Clearing AutoGray before MarkServiceButtons makes the caption black and lets the toolbar's
    // actions apply to the service.
    srv.Button.AutoGray = false;
    MarkServiceButtons(i);
    window_.ActivatePage(srv.Tab);
    window_.SetApplicationTitle(srv.Caption);
    if (srv.Browser != nullptr) {
        const std::string u = URLDecode(srv.Browser->LocationURL());
        // A browser already on one of its service's pages stays where it is.
        if (FindServiceByUrl(Srv, u) != i) {
            // The loading page comes first. When the browser was on an "about:" page, the event
            // loop gets a turn before the real address is loaded.
            srv.Browser->Navigate("about:Loading " + srv.Caption + "...");
            if (u.rfind("about:", 0) == 0) {
                window_.ProcessPendingEvents();
            }
            srv.Browser->Navigate(srv.URL);
        }
    }
    // Status and ad removal run after the navigation has begun.
    ShowServiceStatus(i);
    ApplyAdRemoval();
}

void ServiceBar::BMouseDown(int index, MouseButton mouseButton, int screenX) {
    if (index < 0 || index >= Srv.SrvCount) {
        return;
    }
    TSrv& srv = Srv[index];
    if (mouseButton == MouseButton::kMiddle) {
        if (!srv.Button.AutoGray && srv.Browser == nullptr) {
            return;  // nothing to open: the drag state stays as it was
        }
        // A service that is not loaded opens at its start address, and a loaded one at its current
        // page.
        window_.OpenInDefaultBrowser(srv.Button.AutoGray ? srv.URL : srv.Browser->LocationURL(),
                                     false);
    } else if (mouseButton == MouseButton::kRight) {
        PlaceOpPan(index, true);
    }
    // Every press that gets here starts a drag. BMouseMove drops it at once unless the left button
    // is held.
    DragStartLeft = srv.Button.Left;
    DragStartX = screenX;
    Dragging = true;
    DragIndex = index;
}

void ServiceBar::BMouseMove(int index, bool leftButtonHeld, int screenX) {
    if (!Dragging || !leftButtonHeld) {
        Dragging = false;
        return;
    }
    OpPan.Visible = false;
    ServiceButton& button = Srv[index].Button;
    // The button keeps its offset from the cursor: pressed at screen x 400 with Left 165, it is at
    // 195 when the cursor reaches 430.
    button.Left = screenX + DragStartLeft - DragStartX;
    const int target = NearestButtonSlot(button.Left);
    for (int i = 0; i < Srv.SrvCount; ++i) {
        // The button at the nearest slot swaps positions with the dragged one, and the others then
        // glide to fill the row.
        if (Srv[i].PosNum == target && i != index) {
            Srv[i].PosNum = Srv[DragIndex].PosNum;
            Srv[DragIndex].PosNum = target;
            CompactButtonPositions();
        }
    }
}

void ServiceBar::BMouseUp() {
    Dragging = false;
}

void ServiceBar::BMouseEnter(int index) {
    PlaceOpPan(index, OpPan.Visible);
}

void ServiceBar::PanelBtnDblClick(bool byUser) {
    if (Srv.SrvCount == 0) {
        return;
    }
    // Toggles the look: large icon buttons become small, and small ones become large.
    SetFullShowIco(Srv[0].Button.Height != kTemplateHeight);
    if (byUser) {
        BClick(Srv.SrvCount - 1);
    }
}

void ServiceBar::Layout() {
    // The login button is right-aligned 5 px from the edge and the other side button sits just
    // left of it. With a 700 px bar they are at 675 and 655.
    Side.LoginLeft = window_.BarWidth() - BarSideButtons::kSize - 5;
    Side.GooglePlusLeft = Side.LoginLeft - BarSideButtons::kSize;
    for (int i = 0; i < Srv.SrvCount; ++i) {
        // The dragged button stays under the cursor. Every other button snaps to its slot at once.
        if (Dragging && i == DragIndex) {
            continue;
        }
        Srv[i].Button.Left = ButtonSlotLeft(Srv[i].PosNum);
    }
}

void ServiceBar::Glide() {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        if (Dragging && i == DragIndex) {
            continue;
        }
        ServiceButton& button = Srv[i].Button;
        const int d = ButtonSlotLeft(Srv[i].PosNum) - button.Left;
        if (d != 0) {
            // A fifth of the distance plus one pixel: the button settles exactly on its slot.
            button.Left += (d > 0 ? 1 : -1) + d / 5;
        }
    }
}

void ServiceBar::FollowToolbar() {
    if (!OpPan.Visible) {
        return;
    }
    const ScreenPoint c = window_.CursorPos();
    const ScreenPoint origin = window_.BarOrigin();
    const int oh = ServiceToolbarPanel::kHeight;
    // A button's zone is the button plus the toolbar's height below it, widened by 6 px to each
    // side and 3 px up and down. When several zones hold the cursor, the last one wins.
    for (int i = 0; i < Srv.SrvCount; ++i) {
        const ServiceButton& b = Srv[i].Button;
        const int ox = origin.x + b.Left;
        const int oy = origin.y + kButtonTop;
        if (oy - 3 < c.y && c.y < oy + b.Height + oh + 3 && ox - 6 < c.x &&
            c.x < ox + kTemplateWidth + 6 && OpPan.Tag != i) {
            OpPan.Tag = i;
        }
    }
    const ServiceButton& b = Srv[OpPan.Tag].Button;
    const int ox = origin.x + b.Left;
    const int oy = origin.y + kButtonTop;
    // Inclusive bounds: the toolbar stays shown with the cursor exactly on the zone's edge.
    const bool inZone = ox - 6 <= c.x && c.x <= ox + kTemplateWidth + 6 && oy - 3 <= c.y &&
                        c.y <= oy + b.Height + oh + 3;
    PlaceOpPan(OpPan.Tag, inZone);
}

void ServiceBar::UpdateSideButtons(TimePoint now, bool webmailComposeOpen) {
    const ScreenPoint c = window_.CursorPos();
    const ScreenPoint origin = window_.BarOrigin();
    const double rx = c.x - origin.x;
    const double ry = c.y - origin.y;
    // Back and forward show only while the cursor is within 100 px of the bar's left end.
    Side.Back = rx < 100;
    Side.Forward = Side.Back;
    // While the compose view is open the send button blinks in quarter seconds.
    Side.Send = Side.Back || (webmailComposeOpen && QuarterSecondsOfDay(now) % 2 == 0);
    // With a 700 px bar the login buttons show for rx > 700 - 220 - 100 = 380.
    Side.Login = rx > window_.BarWidth() - Side.PanelLoginWidth - 100;
    Side.GooglePlus = Side.Login;
    if (Side.Login) {
        // This never opens the accounts panel; it only keeps an open one while the cursor stays
        // above the panel's bottom plus 100 px.
        Side.PanelLoginVisible =
            Side.PanelLoginVisible && ry < panelHeight_ + Side.PanelLoginHeight + 100;
    } else {
        Side.PanelLoginVisible = false;
    }
}

int ServiceBar::TimerPanTimer(TimePoint now, bool webmailComposeOpen) {
    // This runs only on the first tick: the interval starts at 1000 and is only ever set to 30
    // here. After that, update info is not requested again and the ticks come every 30 ms.
    if (timerInterval_ > 100) {
        RequestUpdateInfo();
        timerInterval_ = kTimerInterval;
    }
    Glide();
    FollowToolbar();
    UpdateSideButtons(now, webmailComposeOpen);
    return timerInterval_;
}

}  // namespace nimbix
