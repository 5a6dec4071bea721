// The service bar: draws one button per service from the records' ServiceButton values and
// forwards clicks. Positions, looks and selection come from the logic.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/service_bar.h"
#include "catalog/service_table.h"

namespace nimbix {

class ServiceBarWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ServiceBarWidget(QWidget* parent);

    // Makes the buttons match the records 0..SrvCount-1.
    void Sync(const ServiceTable& Srv, int panelHeight);
    QToolButton* ButtonOf(int index) const;

    std::function<void(int index)> onClick = [](int) {};
    std::function<void(int index, MouseButton button, int screenX)> onPress = [](int, MouseButton,
                                                                                 int) {};
    std::function<void(int index, bool leftHeld, int screenX)> onMove = [](int, bool, int) {};
    std::function<void()> onRelease = [] {};
    std::function<void(int index)> onEnter = [](int) {};
    std::function<void()> onDoubleClick = [] {};

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<QToolButton*> buttons_;
};

}  // namespace nimbix
