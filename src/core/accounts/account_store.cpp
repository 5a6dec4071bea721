/*
 * Keeps the account list in memory (Rows, CurrentIndex, Login) in step with the account section of
 * the settings file, reached through the IniStore. LoadAccountList reads the captions and the
 * stored current index. LoadCurrentAccount then fills Login from the slot at CurrentIndex and
 * accepts it only when the stored M check matches. The edit, add, delete and select paths all
 * write through RegIni.Edit or WriteInteger, and then patch Rows to match. Their range checks
 * depend on Rows, so LoadAccountList has to run first. Plain passwords live only in local strings
 * that a scope guard wipes on every exit.
 */
#include "accounts/account_store.h"

#include "accounts/secure_wipe.h"
#include "update/md5.h"

namespace nimbix {

// Login starts as the placeholder, so IsAccountValid stays false until a real account is loaded or
// registered.
AccountStore::AccountStore(IniStore& regIni, const PasswordProtection& protection,
                           std::string placeholderEmail)
    : RegIni(regIni), protection_(protection), placeholder_(std::move(placeholderEmail)) {
    Login.Username = placeholder_;
}

void AccountStore::LoadAccountList() {
    // One snapshot of the file is used. The list stops at the first missing or empty U key, so
    // with U0, U1 and U3 stored only two rows are read.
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
    // A missing or unparsable tag gives 0. The value is not range-checked here; the methods that
    // use CurrentIndex check it against Rows themselves.
    CurrentIndex = tag ? ParseIniInteger(*tag).value_or(0) : 0;
}

void AccountStore::RegisterCommandLineAccount(const std::string& email, std::string& password) {
    // The guard's destructor runs on every return, the early rejection included, so the caller's
    // plain password is always wiped.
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
    // The check covers the address and the protected text, which is the same pair that
    // LoadCurrentAccount hashes to verify the entry.
    const std::string check = MD5Text(email + Login.Password);

    const int n = static_cast<int>(Rows.size());
    int slot = n;
    // The last row equal to the address wins. With no match the slot is n, one past the end, so
    // the account is appended.
    for (int k = 0; k < n; ++k) {
        if (Rows[static_cast<std::size_t>(k)] == email) {
            slot = k;
        }
    }
    const std::string s = std::to_string(slot);
    // All four keys are written in one Edit call, so the entry, its check and the current index
    // change together.
    RegIni.Edit([&](IniText& text) {
        text.Set(kAccountSection, "U" + s, email);
        text.Set(kAccountSection, "P" + s, Login.Password);
        text.Set(kAccountSection, "M" + s, check);
        text.Set(kAccountSection, "ListLogin.Tag", s);
    });
    CurrentIndex = slot;
    // Rows grows only for a new slot; a reused slot already carries the same caption.
    if (slot == n) {
        Rows.push_back(email);
    }
}

void AccountStore::LoadCurrentAccount() {
    const std::string s = AccountIndexText();
    // Any exception while reading leaves the placeholder and an empty password, as a failed check
    // does.
    try {
        const IniText settings = RegIni.ReadAll();
        Login.Username = settings.Find(kAccountSection, "U" + s).value_or("");
        Login.Password = settings.Find(kAccountSection, "P" + s).value_or("");
        // A hand-edited or damaged U or P no longer hashes to the stored M, so the account is
        // dropped to the placeholder instead of being used.
        if (MD5Text(Login.Username + Login.Password) !=
            settings.Find(kAccountSection, "M" + s).value_or("")) {
            Login.Username = placeholder_;
            Login.Password.clear();
        }
    } catch (...) {
        Login.Username = placeholder_;
        Login.Password.clear();
    }
    // The row caption follows what was loaded, the placeholder included, so a broken entry shows
    // as the placeholder in the list.
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(Rows.size())) {
        Rows[static_cast<std::size_t>(CurrentIndex)] = Login.Username;
    }
}

int AccountStore::EditCurrentAccount(AccountDialog& dialog) {
    // Reloads from the store so the dialog starts from the stored values and not from earlier
    // unsaved state.
    LoadCurrentAccount();
    std::string email = Login.Username;
    std::string password;
    // Only a valid account is unprotected. The placeholder, or an entry that failed its check,
    // opens with an empty password.
    if (IsAccountValid()) {
        password = protection_.UnprotectPassword(Login.Password);
    }
    struct Wipe {
        std::string& s;
        ~Wipe() { SecureWipe(s); }
    } wipe{password};
    // Invalid input reopens the dialog. A cancel reloads the stored account and writes nothing.
    for (;;) {
        if (!dialog.Edit(email, password)) {
            LoadCurrentAccount();
            return -1;
        }
        if (email != placeholder_ && email.size() >= 3 && password.size() >= 6) {
            break;
        }
    }
    // Protection happens before Login is touched, so if it throws, neither Login nor the store has
    // changed.
    const std::string stored = protection_.ProtectPassword(password);
    Login.Username = email;
    Login.Password = stored;
    const std::string s = AccountIndexText();
    const std::string check = MD5Text(Login.Username + Login.Password);
    RegIni.Edit([&](IniText& text) {
        text.Set(kAccountSection, "U" + s, Login.Username);
        text.Set(kAccountSection, "P" + s, Login.Password);
        text.Set(kAccountSection, "M" + s, check);
    });
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(Rows.size())) {
        Rows[static_cast<std::size_t>(CurrentIndex)] = Login.Username;
    }
    return 1;
}

int AccountStore::AddAccount(AccountDialog& dialog) {
    // A placeholder row is appended and made current, so EditCurrentAccount writes slot n (the new
    // last index).
    Rows.push_back(placeholder_);
    const int previous = CurrentIndex;
    CurrentIndex = static_cast<int>(Rows.size()) - 1;
    const int result = EditCurrentAccount(dialog);
    // On cancel the index, the row list and Login are put back as they were before the add.
    if (result == -1) {
        CurrentIndex = previous;
        Rows.pop_back();
        LoadCurrentAccount();
    }
    return result;
}

int AccountStore::EditAccount(AccountDialog& dialog) {
    // Returns 0 without opening the dialog when the list is empty or the index is out of range.
    if (Rows.empty() || CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Rows.size())) {
        return 0;
    }
    return EditCurrentAccount(dialog);
}

bool AccountStore::DeleteCurrentAccount() {
    const int n = static_cast<int>(Rows.size());
    const int c = CurrentIndex;
    if (c < 0 || c >= n) {
        return false;
    }
    RegIni.Edit([&](IniText& text) {
        // Shifts U, P and M down by one. With n = 4 and c = 1, slot 2 moves to 1, slot 3 moves to
        // 2, and then slot 3 is blanked below.
        for (int j = c; j <= n - 2; ++j) {
            for (const char* key : {"U", "P", "M"}) {
                const std::string next =
                    text.Find(kAccountSection, key + std::to_string(j + 1)).value_or("");
                text.Set(kAccountSection, key + std::to_string(j), next);
            }
        }
        for (const char* key : {"U", "P", "M"}) {
            // An empty last U makes the next LoadAccountList stop before that slot.
            text.Set(kAccountSection, key + std::to_string(n - 1), "");
        }
    });
    // Login is not reloaded here, so it still holds the deleted account until the next load.
    Rows.erase(Rows.begin() + c);
    return true;
}

bool AccountStore::SelectAccount(int index) {
    // Choosing the row that is already current returns false and neither reloads nor writes.
    if (index == CurrentIndex || index < 0 || index >= static_cast<int>(Rows.size())) {
        return false;
    }
    CurrentIndex = index;
    LoadCurrentAccount();
    // The choice is stored only after Login has been loaded for the new index.
    RegIni.WriteInteger(kAccountSection, "ListLogin.Tag", CurrentIndex);
    return true;
}

// Uses the same limits that the dialog loop in EditCurrentAccount enforces before it saves.
bool AccountStore::IsAccountValid() const {
    return Login.Username != placeholder_ && Login.Username.size() >= 3 &&
           Login.Password.size() >= 6;
}

}  // namespace nimbix
