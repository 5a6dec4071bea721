// The stored accounts (section "Atom" of the settings file) and the current account.
//
// Keys: "U"+i the e-mail address, "P"+i the protected password, "M"+i the check value
// MD5Text(U + P) that reveals a hand-edited or damaged entry; "ListLogin.Tag" the current index.
// Outside the account dialog only the protected password text is held, never the plain one.
#pragma once

#include <string>
#include <vector>

#include "accounts/crypt_data.h"
#include "catalog/ini_store.h"
#include "ports/account_dialog.h"

namespace nimbix {

inline constexpr const char* kAccountSection = "Atom";

struct CurrentAccount {
    std::string Username;
    std::string Password;  // the protected text
};

class AccountStore {
  public:
    AccountStore(IniStore& RegIni, const PasswordProtection& protection,
                 std::string placeholderEmail);

    // Reads U0, U1, ... up to the first empty one; the current index from "ListLogin.Tag".
    void LoadAccountList();
    // Stores the account given with "/user" and makes it current, when the address has "@" and
    // "." and the password more than 3 characters. The plain password is wiped afterwards.
    void RegisterCommandLineAccount(const std::string& email, std::string& password);
    void LoadCurrentAccount();
    bool IsAccountValid() const;
    std::string AccountIndexText() const { return std::to_string(CurrentIndex); }

    // The dialog on the current account until its values are valid or it is cancelled:
    // 1 saved, -1 cancelled. The plain password exists only while the dialog is open.
    // Throws ProtectionError (nothing written) when the password cannot be protected.
    int EditCurrentAccount(AccountDialog& dialog);
    // A new account edited in the dialog; a cancel leaves rows, store and current account.
    int AddAccount(AccountDialog& dialog);
    // Edits the current account when it designates a row; 0 when there is none.
    int EditAccount(AccountDialog& dialog);
    // Deletes the current account: later accounts move down one slot, the last slot is
    // emptied; the current index keeps its value. False when it designates no row.
    bool DeleteCurrentAccount();
    // Makes row `index` current and stores the choice; false when it already was.
    bool SelectAccount(int index);

    std::vector<std::string> Rows;  // the list's captions, one per account
    int CurrentIndex = 0;           // ListLogin.Tag
    CurrentAccount Login;

  private:
    IniStore& RegIni;
    const PasswordProtection& protection_;
    std::string placeholder_;
};

}  // namespace nimbix
