// The accounts panel under the bar's right end: the list of accounts (the current one in
// yellow), New/Edit/Delete/Login, and the webmail ad removal check box. It forwards every action
// to the logic and draws the account store.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <functional>

namespace nimbix {

class AccountStore;

class AccountPanel : public QFrame {
    Q_OBJECT
  public:
    explicit AccountPanel(QWidget* parent);

    // Draws the rows of the store with the current one marked.
    void Sync(const AccountStore& accounts);
    QListWidget* list() const { return list_; }
    QCheckBox* adCheckBox() const { return ad_; }

    std::function<void()> onAdd = [] {};
    std::function<void()> onEdit = [] {};
    std::function<void()> onDelete = [] {};
    std::function<void()> onRelogin = [] {};
    std::function<void(int row)> onSelect = [](int) {};
    std::function<void(bool checked)> onAdClicked = [](bool) {};

  private:
    QListWidget* list_;
    QCheckBox* ad_;
};

}  // namespace nimbix
