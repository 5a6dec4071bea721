// The service bar: draws one button per service from the records' ServiceButton values and
// forwards clicks. Positions, looks and selection come from the logic.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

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
    std::function<void()> onDoubleClick = [] {};

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    std::vector<QToolButton*> buttons_;
};

}  // namespace nimbix
