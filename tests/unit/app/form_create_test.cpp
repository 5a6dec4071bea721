/*
 * Tests the FormCreate startup sequence: the /user option storing a protected account, /Silence
 * stopping early, catalogue writing and loading, window state, button style and developer mode.
 * Run puts the executable path in front of the given arguments, builds a CommandLine held by the
 * fixture, and assembles the context from the fixture's shared parts. The developer build hook is
 * replaced by a counter. Settings() gives access to the raw settings text, so a test can preload
 * it before the run.
 */
#include "app/form_create.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "fake_data_protector.h"
#include "fake_system_info.h"

namespace nimbix {
namespace {

class FormCreateTest : public ::testing::Test, protected testing::CoreFixture {
  protected:
    // Returns whatever FormCreate returns, so a test can check for kContinue or kSilentExit, and
    // exceptions pass through unchanged.
    FormCreateResult Run(std::vector<std::string> args, bool developer = false) {
        args.insert(args.begin(), kExecutable);
        commandLine_ = std::make_unique<CommandLine>(args);
        FormCreateContext context{Srv, *commandLine_, accounts_, catalogue, bar, Init, RegIni,
                                  fs,  window,        hosts,     developer};
        context.writeDeveloperBuildFiles = [this] { ++developerFileRuns_; };
        return FormCreate(context);
    }

    testing::FakeDataProtector protector_;
    testing::FakeSystemInfo system_;
    PasswordProtection protection_{protector_, system_};
    AccountStore accounts_{RegIni, protection_, "your.name@example.com"};
    std::unique_ptr<CommandLine> commandLine_;
    int developerFileRuns_ = 0;
};

// A stale catalogue file is replaced with the 22 built-in entries. The first start writes window
// state 2, and the buttons are small text buttons.
TEST_F(FormCreateTest, FirstStartWritesTheCatalogueAndOpensMaximisedWithTextButtons) {
    fs.files[kCatalogueFile] = "[~Stale]\n";
    EXPECT_EQ(Run({}), FormCreateResult::kContinue);
    EXPECT_EQ(Srv.SrvCount, 22) << "tmp.ini is rewritten at every start";
    EXPECT_EQ(RegIni.ReadInteger("NimbixForm", ".WindowState", -1), 2);
    EXPECT_FALSE(Srv[0].Button.HasGlyph);
    EXPECT_EQ(Srv[0].Button.Height, ServiceBar::kSmallButtonHeight);
    EXPECT_EQ(accounts_.CurrentIndex, 0);
    // With no stored account, the placeholder address is loaded at index 0.
    EXPECT_EQ(accounts_.Login.Username, "your.name@example.com");
    EXPECT_EQ(ActiveServiceIndex(Srv, bar.TimerPanEnabled), 0);
    EXPECT_TRUE(Srv[0].Button.Down);
    EXPECT_FALSE(window.debugButtonShown);
}

TEST_F(FormCreateTest, LaterStartsKeepWindowStateAndIconButtons) {
    Settings() = "[NimbixForm]\n.WindowState=0\nFullShowIco=1\n";
    Run({});
    EXPECT_EQ(RegIni.ReadInteger("NimbixForm", ".WindowState", -1), 0);
    EXPECT_TRUE(Srv[0].Button.HasGlyph);
}

TEST_F(FormCreateTest, UserOptionStoresTheAccountProtected) {
    // Of two /user options the later one wins, and the password lands only in P0 as protected
    // text.
    Run({"/USER", "first@example.com", "pw-1", "/user", "me@example.com", "secret-pw"});
    EXPECT_EQ(RegIni.ReadString("Atom", "U0", ""), "me@example.com");
    const std::string stored = RegIni.ReadString("Atom", "P0", "");
    EXPECT_EQ(stored.find("secret-pw"), std::string::npos);
    EXPECT_EQ(protection_.UnprotectPassword(stored), "secret-pw");
    EXPECT_EQ(Settings().find("secret-pw"), std::string::npos);
    EXPECT_EQ(accounts_.Login.Username, "me@example.com");
    EXPECT_TRUE(accounts_.IsAccountValid());
}

TEST_F(FormCreateTest, UserOptionReusesTheSlotOfTheSameAddress) {
    // The address already sits in slot 1, so that slot is reused, the list tag points to it, and
    // no row is added.
    Settings() = "[Atom]\nU0=a@example.com\nU1=me@example.com\nU2=b@example.com\nListLogin.Tag=0\n";
    Run({"/user", "me@example.com", "new-secret"});
    EXPECT_EQ(accounts_.CurrentIndex, 1);
    EXPECT_EQ(RegIni.ReadInteger("Atom", "ListLogin.Tag", -1), 1);
    EXPECT_EQ(accounts_.Rows.size(), 3u);
}

TEST_F(FormCreateTest, RejectedUserOptionsStoreNothing) {
    // The four runs cover an address without '@', a domain without a dot, a three-character
    // password, and a missing password.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"/user", "no-at.example.com", "secret"},
                                               {"/user", "me@example", "secret"},
                                               {"/user", "me@example.com", "abc"},
                                               {"/user", "me@example.com"}}) {
        // Settings are cleared and the file removed each time, so an earlier run cannot leave an
        // entry behind.
        Settings().clear();
        fs.files.erase(kSettingsFile);
        Run(args);
        EXPECT_EQ(RegIni.ReadString("Atom", "U0", "none"), "none") << args[1];
    }
}

TEST_F(FormCreateTest, SilenceStoresTheAccountAndStopsBeforeTheCatalogue) {
    Settings() = "[NimbixForm]\n.Left=5\n";
    // The account is stored before the early exit, while the catalogue and the window state are
    // never written.
    EXPECT_EQ(Run({"/user", "me@example.com", "secret-pw", "/Silence"}),
              FormCreateResult::kSilentExit);
    EXPECT_EQ(RegIni.ReadString("Atom", "U0", ""), "me@example.com");
    EXPECT_EQ(Srv.SrvCount, 0);
    EXPECT_EQ(fs.files.count(kCatalogueFile), 0u);
    EXPECT_EQ(RegIni.ReadInteger("NimbixForm", ".WindowState", -1), -1);
}

TEST_F(FormCreateTest, DeveloperModeReadsTheProjectCatalogue) {
    hosts.DeveloperProjectFolder = "/home/dev/nimbix";
    // Developer mode loads this project file instead of the built-in catalogue, shows the debug
    // button and runs the hook once.
    fs.files["/home/dev/nimbix/Init/!default.ini"] = "[~One]\n[~Two]\n[~Three]\n";
    Run({}, true);
    EXPECT_EQ(Srv.SrvCount, 3);
    EXPECT_TRUE(window.debugButtonShown);
    EXPECT_EQ(developerFileRuns_, 1);
    EXPECT_EQ(fs.files.count(kCatalogueFile), 0u) << "the built-in catalogue is not written";
}

TEST_F(FormCreateTest, DamagedAccountLoadsAsThePlaceholder) {
    // A stored entry that cannot be opened falls back to the placeholder address with an empty
    // password.
    Settings() = "[Atom]\nU0=me@example.com\nP0=yDMu-QaVN8\nM0=0123\n";
    Run({});
    EXPECT_EQ(accounts_.Login.Username, "your.name@example.com");
    EXPECT_EQ(accounts_.Login.Password, "");
    EXPECT_FALSE(accounts_.IsAccountValid());
}

TEST_F(FormCreateTest, UnwritableSettingsStopTheRestWithTheStoreError) {
    // A failing write stops FormCreate, and StoreWriteError reaches the caller.
    fs.failWrites = true;
    EXPECT_THROW(Run({}), StoreWriteError);
}

}  // namespace
}  // namespace nimbix
