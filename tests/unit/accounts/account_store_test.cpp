/*
 * Tests the account list kept in the [Atom] section of an INI file held in a fake file system.
 * Each account slot n holds a U address, a P protected password and an M check value, which is the
 * MD5 text of the address followed by the protected password. ListLogin.Tag holds the current
 * index. Given writes such a section and loads it through AccountStore. The tests then check
 * deleting, command-line registration, tampered addresses, adding and editing through a scripted
 * dialog, and selection. They look at both the store's fields and the file text.
 */
#include "accounts/account_store.h"

#include <gtest/gtest.h>

#include <deque>

#include "fake_data_protector.h"
#include "fake_file_system.h"
#include "fake_system_info.h"
#include "update/md5.h"

namespace nimbix {
namespace {

// The settings path exists only in the fake file system.
constexpr const char* kFile = "/opt/nimbix/setting.ini";
// The address that stands for "no account yet"; the store shows it for a new account and loads it
// for an invalid one.
constexpr const char* kPlaceholder = "your.name@example.com";

// A dialog that answers from a script: each entry is OK with those values, or a cancel.
class ScriptedDialog : public AccountDialog {
  public:
    struct Answer {
        bool ok;
        std::string email;
        std::string password;
    };
    std::deque<Answer> answers;
    std::vector<std::string> shownEmails;
    std::vector<std::string> shownPasswords;

    // Records what the store passes in before answering. An empty script counts as a cancel, and a
    // cancel leaves the fields unchanged.
    bool Edit(std::string& email, std::string& password) override {
        shownEmails.push_back(email);
        shownPasswords.push_back(password);
        if (answers.empty()) {
            return false;
        }
        const Answer a = answers.front();
        answers.pop_front();
        if (a.ok) {
            email = a.email;
            password = a.password;
        }
        return a.ok;
    }
};

class AccountStoreTest : public ::testing::Test {
  protected:
    // Stores accounts with valid check values and loads them, current index `current`.
    void Given(const std::vector<std::string>& emails, int current) {
        std::string text = "[Atom]\n";
        for (std::size_t i = 0; i < emails.size(); ++i) {
            // Each password is protected through the same PasswordProtection the store uses, so
            // the store can unprotect it and the check values match.
            const std::string p = protection.ProtectPassword("pw-of-" + emails[i]);
            const std::string n = std::to_string(i);
            text += "U" + n + "=" + emails[i] + "\nP" + n + "=" + p + "\nM" + n + "=" +
                    MD5Text(emails[i] + p) + "\n";
        }
        text += "ListLogin.Tag=" + std::to_string(current) + "\n";
        fs.files[kFile] = text;
        store.LoadAccountList();
        store.LoadCurrentAccount();
    }
    // "(missing)" tells an absent key apart from one written as empty.
    std::string U(int i) { return RegIni.ReadString("Atom", "U" + std::to_string(i), "(missing)"); }

    testing::FakeFileSystem fs;
    testing::FakeDataProtector protector;
    testing::FakeSystemInfo system;
    PasswordProtection protection{protector, system};
    // RegIni needs fs and store needs RegIni and protection, so these members must stay declared
    // in this order.
    IniStore RegIni{fs, kFile};
    AccountStore store{RegIni, protection, kPlaceholder};
};

TEST_F(AccountStoreTest, DeleteMovesLaterAccountsDown) {
    Given({"a@x.org", "b@x.org", "c@x.org"}, 0);
    // Deleting slot 0 must move b's protected password, unchanged, down into P0.
    const std::string pB = RegIni.ReadString("Atom", "P1", "");
    ASSERT_TRUE(store.DeleteCurrentAccount());
    EXPECT_EQ(U(0), "b@x.org");
    EXPECT_EQ(RegIni.ReadString("Atom", "P0", ""), pB);
    EXPECT_EQ(U(1), "c@x.org");
    // The freed last slot is written empty, not removed, as the "" rather than "(missing)" shows.
    EXPECT_EQ(U(2), "");
    EXPECT_EQ(RegIni.ReadString("Atom", "M2", "(missing)"), "");
    EXPECT_EQ(store.Rows, (std::vector<std::string>{"b@x.org", "c@x.org"}));
    EXPECT_EQ(store.CurrentIndex, 0);
    EXPECT_EQ(RegIni.ReadInteger("Atom", "ListLogin.Tag", -1), 0);

    Given({"a@x.org", "b@x.org"}, 1);
    ASSERT_TRUE(store.DeleteCurrentAccount());
    EXPECT_EQ(U(1), "");
    EXPECT_EQ(store.Rows.size(), 1u);
    // Deleting the last row keeps the index at 1, which no row matches.
    EXPECT_EQ(store.CurrentIndex, 1) << "the index keeps its value and designates no row";
    EXPECT_FALSE(store.DeleteCurrentAccount());
    ScriptedDialog dialog;
    // With no current row, EditAccount returns 0 without showing the dialog.
    EXPECT_EQ(store.EditAccount(dialog), 0);
    EXPECT_TRUE(dialog.shownEmails.empty());

    Given({"a@x.org"}, 0);
    store.DeleteCurrentAccount();
    store.LoadAccountList();
    EXPECT_TRUE(store.Rows.empty()) << "the next start shows an empty list";
}

TEST_F(AccountStoreTest, CommandLineAccountTakesTheLastMatchingSlot) {
    Given({"me@x.org", "other@x.org", "me@x.org"}, 0);
    std::string password = "new-secret";
    store.RegisterCommandLineAccount("me@x.org", password);
    EXPECT_EQ(store.CurrentIndex, 2);
    EXPECT_EQ(store.Rows.size(), 3u);
    EXPECT_EQ(protection.UnprotectPassword(RegIni.ReadString("Atom", "P2", "")), "new-secret");
    EXPECT_TRUE(password.empty()) << "the plain password is wiped";
}

TEST_F(AccountStoreTest, HandEditedAddressLoadsAsThePlaceholder) {
    Given({"a@x.org"}, 0);
    fs.files[kFile].replace(fs.files[kFile].find("U0=a@x.org"), 10, "U0=z@x.org");
    store.LoadCurrentAccount();
    EXPECT_EQ(store.Login.Username, kPlaceholder);
    EXPECT_FALSE(store.IsAccountValid());
}

TEST_F(AccountStoreTest, NewAccountsAndCancels) {
    Given({"a@x.org"}, 0);
    const std::string before = fs.files[kFile];
    ScriptedDialog cancel;
    // A cancel returns -1 and leaves rows, index, login and file text byte for byte as they were.
    EXPECT_EQ(store.AddAccount(cancel), -1);
    EXPECT_EQ(cancel.shownEmails, std::vector<std::string>{kPlaceholder});
    EXPECT_EQ(store.Rows, std::vector<std::string>{"a@x.org"});
    EXPECT_EQ(store.CurrentIndex, 0);
    EXPECT_EQ(store.Login.Username, "a@x.org");
    EXPECT_EQ(fs.files[kFile], before);

    // Invalid input shows the dialog again with what was typed.
    ScriptedDialog dialog;
    // The first answer keeps the placeholder address and the second has a five-character password;
    // each is refused and the dialog shows again.
    dialog.answers = {{true, kPlaceholder, "long-enough"},
                      {true, "b@x.org", "short"},
                      {true, "b@x.org", "long-enough"}};
    EXPECT_EQ(store.AddAccount(dialog), 1);
    EXPECT_EQ(dialog.shownEmails,
              (std::vector<std::string>{kPlaceholder, kPlaceholder, "b@x.org"}));
    // The third showing carries the rejected password "short" back into the dialog.
    EXPECT_EQ(dialog.shownPasswords[2], "short");
    EXPECT_EQ(store.CurrentIndex, 1);
    EXPECT_EQ(U(1), "b@x.org");
    // Only the protected form is written: the file never holds the plain text.
    EXPECT_EQ(fs.files[kFile].find("long-enough"), std::string::npos);
    EXPECT_EQ(protection.UnprotectPassword(RegIni.ReadString("Atom", "P1", "")), "long-enough");

    // Editing shows the plain password in the dialog only.
    ScriptedDialog edit;
    edit.answers = {{true, "b2@x.org", "changed-pw"}};
    EXPECT_EQ(store.EditAccount(edit), 1);
    EXPECT_EQ(edit.shownPasswords, std::vector<std::string>{"long-enough"});
    EXPECT_EQ(store.Rows[1], "b2@x.org");
    EXPECT_TRUE(store.IsAccountValid());
}

TEST_F(AccountStoreTest, SelectingAnAccount) {
    Given({"a@x.org", "b@x.org"}, 0);
    // Selecting the row that is already current reports no change.
    EXPECT_FALSE(store.SelectAccount(0)) << "the current row changes nothing";
    EXPECT_TRUE(store.SelectAccount(1));
    EXPECT_EQ(store.Login.Username, "b@x.org");
    EXPECT_EQ(RegIni.ReadInteger("Atom", "ListLogin.Tag", -1), 1);
    // An index past the last row is refused.
    EXPECT_FALSE(store.SelectAccount(5));
}

}  // namespace
}  // namespace nimbix
