#include "accounts/account_store.h"

#include "accounts/secure_wipe.h"
#include "update/md5.h"

namespace nimbix {

AccountStore::AccountStore(IniStore& regIni, const PasswordProtection& protection,
                           std::string placeholderEmail)
    : RegIni(regIni), protection_(protection), placeholder_(std::move(placeholderEmail)) {
    Login.Username = placeholder_;
}

void AccountStore::LoadAccountList() {
    const IniText settings = RegIni.ReadAll();
    Rows.clear();
    for (int i = 0;; ++i) {
        std::string user = settings.Find(kAccountSection, "U" + std::to_string(i)).value_or("");
        if (user.empty()) {
            break;
        }
        Rows.push_back(std::move(user));
    }
    std::optional<std::string> tag = settings.Find(kAccountSection, "ListLogin.Tag");
    CurrentIndex = tag ? ParseIniInteger(*tag).value_or(0) : 0;
}

void AccountStore::RegisterCommandLineAccount(const std::string& email, std::string& password) {
    struct Wipe {
        std::string& s;
        ~Wipe() { SecureWipe(s); }
    } wipe{password};
    if (email.find('@') == std::string::npos || email.find('.') == std::string::npos ||
        password.size() <= 3) {
        return;
    }
    Login.Username = email;
    Login.Password = protection_.ProtectPassword(password);
    const std::string check = MD5Text(email + Login.Password);

    const int n = static_cast<int>(Rows.size());
    int slot = n;
    for (int k = 0; k < n; ++k) {
        if (Rows[static_cast<std::size_t>(k)] == email) {
            slot = k;
        }
    }
    const std::string s = std::to_string(slot);
    RegIni.Edit([&](IniText& text) {
        text.Set(kAccountSection, "U" + s, email);
        text.Set(kAccountSection, "P" + s, Login.Password);
        text.Set(kAccountSection, "M" + s, check);
        text.Set(kAccountSection, "ListLogin.Tag", s);
    });
    CurrentIndex = slot;
    if (slot == n) {
        Rows.push_back(email);
    }
}

void AccountStore::LoadCurrentAccount() {
    const std::string s = AccountIndexText();
    try {
        const IniText settings = RegIni.ReadAll();
        Login.Username = settings.Find(kAccountSection, "U" + s).value_or("");
        Login.Password = settings.Find(kAccountSection, "P" + s).value_or("");
        if (MD5Text(Login.Username + Login.Password) !=
            settings.Find(kAccountSection, "M" + s).value_or("")) {
            Login.Username = placeholder_;
            Login.Password.clear();
        }
    } catch (...) {
        Login.Username = placeholder_;
        Login.Password.clear();
    }
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(Rows.size())) {
        Rows[static_cast<std::size_t>(CurrentIndex)] = Login.Username;
    }
}

bool AccountStore::IsAccountValid() const {
    return Login.Username != placeholder_ && Login.Username.size() >= 3 &&
           Login.Password.size() >= 6;
}

}  // namespace nimbix
