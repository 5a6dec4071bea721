/*
 * Builds the account panel, which starts hidden: a list of accounts, a toolbar with add, edit,
 * delete and login actions, a Gmail ad checkbox, and a context menu that reuses the toolbar
 * actions. Each user action calls the std::function member the owner has assigned. Sync redraws
 * the list from an AccountStore, and the current account is marked only by a yellow row.
 */
#include "gui/accounts/account_panel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "accounts/account_store.h"

namespace nimbix {

AccountPanel::AccountPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelLogin"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* heading = new QLabel(QStringLiteral("<b>Google accounts</b>"), this);
    layout->addWidget(heading);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListLogin"));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(list_, 1);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("AcToolBarLogin"));
    // The helper connects each action through a pointer to its handler member, so a handler
    // assigned after construction is still the one that runs.
    auto action = [this, toolbar](const char* name, const char* caption, const char* hint,
                                  std::function<void()>* handler) {
        QAction* a = toolbar->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QLatin1String(hint));
        connect(a, &QAction::triggered, this, [handler] { (*handler)(); });
        return a;
    };
    QAction* add = action("acAddLogin", "&New Account", "Create new Google Account", &onAdd);
    QAction* edit = action("acEditLogin", "&Edit", "Edit Current Account", &onEdit);
    QAction* remove = action("acDeleteLogin", "&Delete", "Delete Current Account", &onDelete);
    toolbar->addSeparator();
    QAction* relogin = action("acRelogin", "&Login", "Login in Google Service", &onRelogin);
    toolbar->addSeparator();
    layout->addWidget(toolbar);

    ad_ = new QCheckBox(QStringLiteral("Remove ADs from Gmail"), this);
    ad_->setObjectName(QStringLiteral("AD"));
    layout->addWidget(ad_);
    connect(ad_, &QCheckBox::clicked, this, [this](bool checked) { onAdClicked(checked); });

    // The click reports the row index; clearing the selection keeps the yellow background as the
    // only mark.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        onSelect(list_->row(item));
        // The current account shows by its colour only.
        list_->clearSelection();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { onRelogin(); });
    // The menu is built and shown modally at each request; Login is the default entry, followed by
    // the toolbar's add, edit and delete actions.
    connect(list_, &QListWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupLogin"));
        menu.addAction(relogin);
        menu.setDefaultAction(relogin);
        menu.addSeparator();
        menu.addActions({add, edit, remove});
        menu.exec(list_->mapToGlobal(at));
    });
    resize(220, 200);
    hide();
}

void AccountPanel::Sync(const AccountStore& accounts) {
    // Drawn every tick: only a changed list is touched.
    QStringList rows;
    for (const std::string& row : accounts.Rows) {
        rows << QString::fromStdString(row);
    }
    // The current index is added to the cached row list, so a change of the current account alone
    // also redraws.
    rows << QString::number(accounts.CurrentIndex);
    if (property("rows").toStringList() == rows) {
        return;
    }
    setProperty("rows", rows);
    const QIcon icon(QStringLiteral(":/icons/login.svg"));
    // Surplus items are taken from the end; takeItem hands ownership back, so each one is deleted
    // here.
    while (list_->count() > static_cast<int>(accounts.Rows.size())) {
        delete list_->takeItem(list_->count() - 1);
    }
    // Existing items are reused and missing ones are appended, so the list ends with exactly one
    // item for each row.
    for (std::size_t i = 0; i < accounts.Rows.size(); ++i) {
        if (static_cast<int>(i) >= list_->count()) {
            list_->addItem(new QListWidgetItem(icon, QString()));
        }
        QListWidgetItem* item = list_->item(static_cast<int>(i));
        item->setText(QString::fromStdString(accounts.Rows[i]));
        // The current account is marked by its row colour only.
        item->setBackground(static_cast<int>(i) == accounts.CurrentIndex ? QBrush(Qt::yellow)
                                                                         : QBrush());
    }
    list_->clearSelection();
}

}  // namespace nimbix
