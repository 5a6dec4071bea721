// The service bar's model: button slots, button looks, selection and opening a service. The Qt
// bar draws the buttons from the records' ServiceButton values.
#pragma once

#include <functional>

#include "catalog/service_table.h"
#include "ports/window.h"

namespace nimbix {

class ServiceBar {
  public:
    static constexpr int kTemplateWidth = 69;
    static constexpr int kTemplateHeight = 53;
    static constexpr int kSmallButtonHeight = 22;
    static constexpr int kSlotGap = 5;
    static constexpr int kMargin = 63;
    static constexpr int kScrollStartOffset = 2;

    ServiceBar(ServiceTable& Srv, WindowPort& window);

    // x of the 1-based slot inside the bar.
    int ButtonSlotLeft(int position) const;
    int CountVisibleButtons() const;
    // Signs every PosNum by its button's visibility and closes the gaps among the positive ones.
    void CompactButtonPositions();
    // Large button with the service's icon, or small text button; the bar's height follows.
    void SetButtonImage(int index, bool withIcon);
    // Presses the button of `index` (a negative index keeps the pressed states) and colours the
    // captions: black pressed, grey not loaded, blue otherwise.
    void MarkServiceButtons(int index);
    // Opens or switches to the service of that button.
    void BClick(int index);

    int PanelHeight() const { return panelHeight_; }
    bool TimerPanEnabled = false;
    bool Dragging = false;

    // Work of other subsystems that opening a service triggers.
    std::function<void(int index, bool show)> PlaceOpPan = [](int, bool) {};
    std::function<void(int index)> ShowServiceStatus = [](int) {};
    std::function<void()> ApplyAdRemoval = [] {};

  private:
    ServiceTable& Srv;
    WindowPort& window_;
    int panelHeight_ = kSmallButtonHeight + 6;
};

}  // namespace nimbix
