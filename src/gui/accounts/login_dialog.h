// The account dialog on Qt: e-mail and masked password, OK and Cancel.
#pragma once

#include <QWidget>

#include "ports/account_dialog.h"

namespace nimbix {

class LoginDialog : public AccountDialog {
  public:
    explicit LoginDialog(QWidget* parent) : parent_(parent) {}
    bool Edit(std::string& email, std::string& password) override;

  private:
    QWidget* parent_;
};

}  // namespace nimbix
