/*
 * Tests the self-update cycle in two layers. DecidePendingUpdate turns the running path, the
 * arguments and whether the new-version file exists into an UpdateDecision (state, program to
 * start, arguments). ApplyPendingUpdate acts on that decision through a FakeProcessOps, which
 * keeps its files in a set and logs each start, copy and delete. It also counts the sleeps and can
 * be told to fail a number of copies or deletes. Its boolean result tells the caller whether to
 * end instead of starting normally.
 */
#include "app/update_cycle.h"

#include <gtest/gtest.h>

#include "fake_process_ops.h"

namespace nimbix {
namespace {

using Args = std::vector<std::string>;
constexpr const char* kInstalled = "/opt/nimbix/Nimbix";
constexpr const char* kNew = "/opt/nimbix/NewVersion";

// The rows show the rules: from the installed path, /UpdateComplete in any position and in exact
// case gives kFinish, while the lower-case spelling is handed over as an ordinary argument. From
// the new-version path the first argument is replaced, not prefixed: {"x","y"} becomes "
// /UpdateComplete y".
TEST(UpdateCycle, StatesAndParameterTexts) {
    const struct {
        const char* self;
        Args args;
        bool newExists;
        UpdateState state;
        const char* program;
        const char* parameterText;
    } cases[] = {
        {kInstalled, {}, false, UpdateState::kNormal, "", ""},
        {kInstalled, {"/HideToTray"}, true, UpdateState::kHandOver, kNew, " /HideToTray"},
        {kInstalled, {"a b", "c"}, true, UpdateState::kHandOver, kNew, " a b c"},
        {kInstalled, {"x", "/UpdateComplete"}, true, UpdateState::kFinish, "", ""},
        {kInstalled, {"/updatecomplete"}, true, UpdateState::kHandOver, kNew, " /updatecomplete"},
        {kNew, {"x", "y"}, true, UpdateState::kInstall, kInstalled, " /UpdateComplete y"},
        {kNew, {}, true, UpdateState::kInstall, kInstalled, " /UpdateComplete"},
        // Another name with the new version beside it still installs "Nimbix"; a name that
        // differs only in letter case is not the new version.
        {"/opt/nimbix/nimbix-old", {}, true, UpdateState::kHandOver, kNew, ""},
        {"/opt/nimbix/Newversion", {}, true, UpdateState::kHandOver, kNew, ""},
    };
    for (const auto& c : cases) {
        // Labels each row by path plus joined arguments, so a failure names its case.
        SCOPED_TRACE(std::string(c.self) + ParameterText(c.args));
        const UpdateDecision d = DecidePendingUpdate(c.self, c.args, c.newExists);
        EXPECT_EQ(d.state, c.state);
        EXPECT_EQ(d.program, c.program);
        // ParameterText prefixes each argument with one space and does no quoting, so {"a b","c"}
        // and {"a","b","c"} give the same text; the next test checks the vector itself.
        EXPECT_EQ(ParameterText(d.arguments), c.parameterText);
    }
}

TEST(UpdateCycle, ArgumentsKeepTheirSpacesAsOneArgument) {
    const UpdateDecision d = DecidePendingUpdate(kInstalled, {"/user", "a@b.c", "pass word"}, true);
    EXPECT_EQ(d.arguments, (Args{"/user", "a@b.c", "pass word"}));
}

TEST(UpdateCycle, NormalStartDoesNothing) {
    testing::FakeProcessOps ops;
    // The fake starts with no files, so the new version is absent: kNormal, a false result, and no
    // log entries or sleeps.
    EXPECT_FALSE(ApplyPendingUpdate(kInstalled, {}, ops));
    EXPECT_TRUE(ops.log.empty());
    EXPECT_EQ(ops.sleptMs, 0);
}

TEST(UpdateCycle, HandOverStartsTheNewVersionAndEnds) {
    testing::FakeProcessOps ops;
    ops.files = {kInstalled, kNew};
    // A true result tells the caller to end once the new version has been started with the same
    // arguments.
    EXPECT_TRUE(ApplyPendingUpdate(kInstalled, {"/HideToTray"}, ops));
    EXPECT_EQ(ops.log, (Args{"start /opt/nimbix/NewVersion [/HideToTray]"}));
}

// With failDeletes = 3 there are three failed deletes and one success, 4 attempts, each failure
// followed by 500 ms, 1500 ms in all. With 100 failures it gives up after 11 attempts and still
// returns false.
TEST(UpdateCycle, FinishDeletesWithElevenAttemptsAtMost) {
    testing::FakeProcessOps ops;
    ops.files = {kInstalled, kNew};
    ops.failDeletes = 3;
    EXPECT_FALSE(ApplyPendingUpdate(kInstalled, {"/UpdateComplete"}, ops));
    EXPECT_EQ(ops.Count("delete"), 4);
    EXPECT_EQ(ops.sleptMs, 3 * 500);
    EXPECT_FALSE(ops.FileExists(kNew));

    testing::FakeProcessOps stuck;
    stuck.files = {kInstalled, kNew};
    stuck.failDeletes = 100;
    EXPECT_FALSE(ApplyPendingUpdate(kInstalled, {"/UpdateComplete"}, stuck));
    EXPECT_EQ(stuck.Count("delete"), 11);
    EXPECT_EQ(stuck.Count("start"), 0) << "the normal start goes on";
}

TEST(UpdateCycle, InstallCopiesThenStartsTheInstalledProgram) {
    testing::FakeProcessOps ops;
    ops.files = {kNew};
    ops.failCopies = 2;
    EXPECT_TRUE(ApplyPendingUpdate(kNew, {"first", "second"}, ops));
    // failCopies = 2 means three copy attempts. The expected sleep is 3500 ms, of which 2 * 500
    // follows the two failed copies.
    EXPECT_EQ(ops.Count("copy /opt/nimbix/NewVersion /opt/nimbix/Nimbix"), 3);
    // "first" was replaced by /UpdateComplete and "second" is passed on unchanged.
    EXPECT_EQ(ops.log.back(), "start /opt/nimbix/Nimbix [/UpdateComplete] [second]");
    EXPECT_EQ(ops.sleptMs, 1000 + 3 * 500 + 2 * 500);

    testing::FakeProcessOps failing;
    failing.files = {kNew};
    failing.failCopies = 100;
    EXPECT_TRUE(ApplyPendingUpdate(kNew, {}, failing));
    // Copying stops after 20 failed attempts, yet the installed program is still started and the
    // result is true.
    EXPECT_EQ(failing.Count("copy"), 20);
    EXPECT_EQ(failing.log.back(), "start /opt/nimbix/Nimbix [/UpdateComplete]")
        << "the installed program is started all the same";
}

TEST(UpdateCycle, ProgramFolder) {
    // ProgramFolderOf drops the last path part: a file at the root gives "/", a bare name gives
    // ".".
    EXPECT_EQ(ProgramFolderOf("/opt/nimbix/Nimbix"), "/opt/nimbix");
    EXPECT_EQ(ProgramFolderOf("/Nimbix"), "/");
    EXPECT_EQ(ProgramFolderOf("Nimbix"), ".");
}

}  // namespace
}  // namespace nimbix
