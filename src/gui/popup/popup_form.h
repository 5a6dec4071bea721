// TPopupForm: the window for pages that open new windows. It stays hidden until a page is
// handed to it.
#pragma once

#include <QWidget>

namespace nimbix {

class TPopupForm : public QWidget {
    Q_OBJECT
  public:
    explicit TPopupForm(QWidget* parent = nullptr);
};

}  // namespace nimbix
