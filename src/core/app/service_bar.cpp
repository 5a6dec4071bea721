#include "app/service_bar.h"

#include <cmath>
#include <cstdlib>

#include "routing/service_lookup.h"
#include "routing/url_decode.h"

namespace nimbix {

ServiceBar::ServiceBar(ServiceTable& srv, WindowPort& window) : Srv(srv), window_(window) {}

int ServiceBar::CountVisibleButtons() const {
    int n = 0;
    for (int i = 0; i < Srv.SrvCount; ++i) {
        n += Srv[i].Button.Visible ? 1 : 0;
    }
    return n;
}

int ServiceBar::ButtonSlotLeft(int position) const {
    const int w = kTemplateWidth + kSlotGap;
    const int total = CountVisibleButtons() * w;
    const int avail = window_.BarWidth() - 2 * kMargin;
    int offset = (avail - total) / 2;
    if (offset < 0) {
        // The row does not fit: it scrolls with the cursor, start in view at x = W, end in view
        // at x = avail - W.
        double x = window_.CursorXInBar().value_or(0);
        if (x < w) {
            x = w;
        }
        if (x > avail - w) {
            x = avail - w;
        }
        const double d = avail - total;
        const double span = 2.0 * w - avail;
        if (span == 0) {
            // Usable width of exactly two slots: the formula has no slope; keep the start in view.
            offset = kScrollStartOffset;
        } else {
            offset =
                static_cast<int>(std::nearbyint(-d / span * x + d / span * w)) + kScrollStartOffset;
        }
    }
    return (position - 1) * w + offset + kMargin;
}

void ServiceBar::CompactButtonPositions() {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        const int magnitude = std::abs(Srv[i].PosNum);
        Srv[i].PosNum = Srv[i].Button.Visible ? magnitude : -magnitude;
    }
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
    panelHeight_ = button.Height + 6;
}

void ServiceBar::MarkServiceButtons(int index) {
    for (int i = 0; i < Srv.SrvCount; ++i) {
        ServiceButton& button = Srv[i].Button;
        if (index >= 0) {
            button.Down = i == index;
        }
        button.Color = button.Down       ? CaptionColor::kBlack
                       : button.AutoGray ? CaptionColor::kGrey
                                         : CaptionColor::kBlue;
    }
}

void ServiceBar::BClick(int i) {
    TSrv& srv = Srv[i];
    if (!srv.Button.Visible) {
        return;
    }
    PlaceOpPan(i, srv.Button.Down);
    srv.Button.AutoGray = false;
    MarkServiceButtons(i);
    window_.ActivatePage(srv.Tab);
    window_.SetApplicationTitle(srv.Caption);
    if (srv.Browser != nullptr) {
        const std::string u = URLDecode(srv.Browser->LocationURL());
        // A browser already on one of its service's pages stays where it is.
        if (FindServiceByUrl(Srv, u) != i) {
            srv.Browser->Navigate("about:Loading " + srv.Caption + "...");
            if (u.rfind("about:", 0) == 0) {
                window_.ProcessPendingEvents();
            }
            srv.Browser->Navigate(srv.URL);
        }
    }
    ShowServiceStatus(i);
    ApplyAdRemoval();
}

}  // namespace nimbix
