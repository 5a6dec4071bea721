/*
 * Shows a modal form with an e-mail field and a masked password field, and writes the entered
 * values back through the caller's strings only when OK is pressed; on Cancel both strings are
 * left as they were and false is returned. The dialog lives on the stack for this one call, and
 * every widget is its child, so all of them are destroyed when Edit returns.
 */
#include "gui/accounts/login_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "accounts/secure_wipe.h"

namespace nimbix {

bool LoginDialog::Edit(std::string& email, std::string& password) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("Login"));
    dialog.setWindowTitle(QStringLiteral("Gmail Notifier & Autofill Login"));
    auto* layout = new QFormLayout(&dialog);
    // Both fields start from the caller's current values, so editing an account shows what is
    // stored and adding one shows whatever the caller passed in.
    auto* emailEdit = new QLineEdit(QString::fromStdString(email), &dialog);
    auto* passwordEdit = new QLineEdit(QString::fromStdString(password), &dialog);
    passwordEdit->setEchoMode(QLineEdit::Password);
    auto* emailLabel = new QLabel(QStringLiteral("&E-mail"), &dialog);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"), &dialog);
    emailLabel->setBuddy(emailEdit);
    passwordLabel->setBuddy(passwordEdit);
    layout->addRow(emailLabel, emailEdit);
    layout->addRow(passwordLabel, passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
        email = emailEdit->text().toStdString();
        // The old password string goes through SecureWipe before it is reassigned, so the previous
        // text is not simply left behind when the string is replaced.
        SecureWipe(password);
        password = passwordEdit->text().toStdString();
    }
    // The edit's own copy goes with the dialog; overwrite it first.
    passwordEdit->setText(QString(passwordEdit->text().size(), QLatin1Char(' ')));
    // This runs on both the OK and the Cancel path, because the field holds the typed password
    // either way.
    passwordEdit->clear();
    return ok;
}

}  // namespace nimbix
