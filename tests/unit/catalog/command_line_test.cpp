/*
 * Tests CommandLine, where argument 0 is always the executable and never an option; Make prepends
 * a fixed path to the given arguments. Each flag has its own rule for letter case and position.
 * /user takes the two arguments after its last occurrence, and IsDeveloperMode combines the
 * command line with two paths.
 */
#include "catalog/command_line.h"

#include <gtest/gtest.h>

namespace nimbix {
namespace {

using Args = std::vector<std::string>;

CommandLine Make(Args rest) {
    rest.insert(rest.begin(), "/opt/nimbix/Nimbix");
    return CommandLine(rest);
}

// From the rows: /UpdateComplete matches in exact case at any position, and /silence in any case
// at any position. /NoDebug and /HideToTray match only in exact case as the first argument.
// /noupdate matches only in lower case as the sole argument.
TEST(CommandLineOptions, EachOptionHasItsOwnRule) {
    const struct {
        Args args;
        bool updateComplete, silence, noDebug, hideToTray, noUpdate;
    } cases[] = {
        {{}, false, false, false, false, false},
        {{"/UpdateComplete"}, true, false, false, false, false},
        {{"x", "/UpdateComplete"}, true, false, false, false, false},
        {{"/updatecomplete"}, false, false, false, false, false},
        {{"/silence"}, false, true, false, false, false},
        {{"a", "/SILENCE"}, false, true, false, false, false},
        {{"/NoDebug"}, false, false, true, false, false},
        {{"x", "/nodebug"}, false, false, false, false, false},
        {{"/HideToTray"}, false, false, false, true, false},
        {{"/HIDETOTRAY"}, false, false, false, false, false},
        {{"x", "/HideToTray"}, false, false, false, false, false},
        {{"/noupdate"}, false, false, false, false, true},
        {{"/noupdate", "x"}, false, false, false, false, false},
        {{"x", "/noupdate"}, false, false, false, false, false},
        {{"/NOUPDATE"}, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const CommandLine cl = Make(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(cl.HasUpdateComplete(), c.updateComplete);
        EXPECT_EQ(cl.HasSilence(), c.silence);
        EXPECT_EQ(cl.HasNoDebug(), c.noDebug);
        EXPECT_EQ(cl.HasHideToTray(), c.hideToTray);
        EXPECT_EQ(cl.HasNoUpdate(), c.noUpdate);
    }
}

TEST(CommandLineOptions, ParamIndexFindsTheLastLowerCasedMatch) {
    // ParamIndex lower-cases each argument and returns the last match: "/USER" at index 3 beats
    // "/user" at index 1.
    EXPECT_EQ(Make({"/user", "a", "/USER", "b"}).ParamIndex("/user"), 3);
    EXPECT_EQ(Make({"x"}).ParamIndex("/user"), -1);
    // Argument 0 is the executable and never an option.
    EXPECT_EQ(CommandLine(Args{"/user"}).ParamIndex("/user"), -1);
    // An empty argument list gives a count of 0, not -1.
    EXPECT_EQ(CommandLine(Args{}).ParamCount(), 0);
}

// Only the last /user is used, and it needs two arguments after it. If it lacks them the result is
// empty, even when an earlier /user was complete.
TEST(CommandLineOptions, UserTakesTheTwoArgumentsAfterItsLastOccurrence) {
    const struct {
        Args args;
        bool present;
        const char* email;
        const char* password;
    } cases[] = {
        {{"/user", "a@b.c", "pw12"}, true, "a@b.c", "pw12"},
        {{"/USER", "a@b.c", "pw12", "/silence"}, true, "a@b.c", "pw12"},
        {{"/user", "first@b.c", "pw1", "/user", "last@b.c", "pw2"}, true, "last@b.c", "pw2"},
        {{"/user", "a@b.c"}, false, "", ""},
        {{"/user"}, false, "", ""},
        {{"/user", "a@b.c", "pw", "/user", "x"}, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto account = Make(c.args).UserAccount();
        ASSERT_EQ(account.has_value(), c.present);
        if (account) {
            EXPECT_EQ(account->email, c.email);
            EXPECT_EQ(account->password, c.password);
        }
    }
}

TEST(CommandLineOptions, DeveloperMode) {
    const std::string dev = "/home/dev/nimbix/Nimbix";
    // The cases show: equal paths in exact case give developer mode, /silence plus /nodebug keeps
    // it, /NODEBUG removes it, and empty paths never count.
    EXPECT_TRUE(IsDeveloperMode(CommandLine(Args{dev}), dev, dev));
    EXPECT_TRUE(IsDeveloperMode(CommandLine(Args{dev, "/silence", "/nodebug"}), dev, dev));
    EXPECT_FALSE(IsDeveloperMode(CommandLine(Args{dev, "/NODEBUG"}), dev, dev));
    EXPECT_FALSE(IsDeveloperMode(CommandLine(Args{dev}), dev, "/home/dev/nimbix/nimbix"));
    EXPECT_FALSE(IsDeveloperMode(CommandLine(Args{dev}), "/opt/nimbix/Nimbix", dev));
    EXPECT_FALSE(IsDeveloperMode(CommandLine(Args{""}), "", ""));
}

}  // namespace
}  // namespace nimbix
