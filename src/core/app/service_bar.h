// The service bar's model: button slots and gliding, button looks, selection, opening a service,
// dragging, the floating service toolbar's place, and the bar's side buttons. The Qt bar draws
// all of it from these values and the records' ServiceButton values.
#pragma once

#include <functional>

#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/window.h"

namespace nimbix {

enum class MouseButton { kLeft, kRight, kMiddle };

// The per-service toolbar `OpPan`, floating under a service button.
struct ServiceToolbarPanel {
    static constexpr int kWidth = 69;
    static constexpr int kHeight = 48;
    bool Visible = false;
    int Tag = 0;  // the service it serves
    int Left = 0;
    int Top = 0;
    bool RefreshEnabled = true;
    bool UnloadEnabled = true;
    bool BackEnabled = true;
    bool ForwardEnabled = true;
};

// The small buttons at the bar's ends and the accounts panel under its right end.
struct BarSideButtons {
    static constexpr int kSize = 20;
    bool Back = true;
    bool Forward = true;
    bool Send = true;
    bool Login = true;
    bool GooglePlus = false;
    int LoginLeft = 654;
    int GooglePlusLeft = 634;
    bool PanelLoginVisible = false;
    int PanelLoginWidth = 220;
    int PanelLoginHeight = 160;
};

class ServiceBar {
  public:
    static constexpr int kTemplateWidth = 69;
    static constexpr int kTemplateHeight = 53;
    static constexpr int kButtonTop = 3;
    static constexpr int kSmallButtonHeight = 22;
    static constexpr int kSlotGap = 5;
    static constexpr int kMargin = 63;
    static constexpr int kScrollStartOffset = 2;
    static constexpr int kFirstTimerInterval = 1000;
    static constexpr int kTimerInterval = 30;

    ServiceBar(ServiceTable& Srv, WindowPort& window);

    // x of the 1-based slot inside the bar.
    int ButtonSlotLeft(int position) const;
    int CountVisibleButtons() const;
    int BarWidth() const { return window_.BarWidth(); }
    // The slot 1..SrvCount whose x is nearest to `left`; 0 without services.
    int NearestButtonSlot(int left) const;
    // Signs every PosNum by its button's visibility and closes the gaps among the positive ones.
    void CompactButtonPositions();
    // Large button with the service's icon, or small text button; the bar's height follows.
    void SetButtonImage(int index, bool withIcon);
    // Presses the button of `index` (a negative index keeps the pressed states) and colours the
    // captions: black pressed, grey not loaded, blue otherwise.
    void MarkServiceButtons(int index);
    // Puts the toolbar under the service's button, shows or hides it and binds it to the service.
    void PlaceOpPan(int index, bool show);

    // Opens or switches to the service of that button.
    void BClick(int index);
    // Mouse on a service button; x is the cursor's screen x.
    void BMouseDown(int index, MouseButton button, int screenX);
    void BMouseMove(int index, bool leftButtonHeld, int screenX);
    void BMouseUp();
    void BMouseEnter(int index);
    // The bar's double click (byUser) or the "ReverseIco:" command (not byUser).
    void PanelBtnDblClick(bool byUser);
    // The bar's part of the window's resize.
    void Layout();

    // The bar timer's tick at `now`; returns the interval until the next one. Never re-entered.
    int TimerPanTimer(TimePoint now, bool webmailComposeOpen);
    int TimerInterval() const { return timerInterval_; }
    // One glide step for every button but the dragged one.
    void Glide();

    int PanelHeight() const { return panelHeight_; }
    bool TimerPanEnabled = false;

    // Drag state.
    bool Dragging = false;
    int DragIndex = 0;
    int DragStartLeft = 0;
    int DragStartX = 0;

    ServiceToolbarPanel OpPan;
    BarSideButtons Side;

    // Work of other subsystems that the bar triggers.
    std::function<void(int index)> ShowServiceStatus = [](int) {};
    std::function<void()> ApplyAdRemoval = [] {};
    std::function<void()> RequestUpdateInfo = [] {};
    std::function<void(bool full)> SetFullShowIco = [](bool) {};

  private:
    void FollowToolbar();
    void UpdateSideButtons(TimePoint now, bool webmailComposeOpen);

    ServiceTable& Srv;
    WindowPort& window_;
    int panelHeight_ = kSmallButtonHeight + 6;
    int timerInterval_ = kFirstTimerInterval;
};

}  // namespace nimbix
