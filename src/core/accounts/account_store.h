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

    std::vector<std::string> Rows;  // the list's captions, one per account
    int CurrentIndex = 0;           // ListLogin.Tag
    CurrentAccount Login;

  private:
    IniStore& RegIni;
    const PasswordProtection& protection_;
    std::string placeholder_;
};

}  // namespace nimbix
