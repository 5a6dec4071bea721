/*
 * Tests the developer build step. DeveloperVersionText makes the version text from a date,
 * ResourceScriptText lists resources per service, and InstallerScriptWithVersion rewrites the
 * version line of the installer script. WriteDeveloperBuildFiles writes the version into the ini
 * store, the resource script, the update version file and the installer script. It then backs up
 * the compiled resource file and runs the resource compiler through the process ops. The fixture
 * gives three services, a seeded installer script and a fixed clock.
 */
#include "catalog/developer_build_files.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "fake_file_system.h"
#include "fake_process_ops.h"

namespace nimbix {
namespace {

TEST(DeveloperVersionText, FromTheDate) {
    // The year minus 2010 comes first, and month and day are not padded: 2014, 1, 19 gives "ver.
    // 4.1.19".
    EXPECT_EQ(DeveloperVersionText(2014, 1, 19), "ver. 4.1.19");
    EXPECT_EQ(DeveloperVersionText(2013, 3, 5), "ver. 3.3.5");
    EXPECT_EQ(DeveloperVersionText(2026, 12, 15), "ver. 16.12.15");
}

TEST(ResourceScript, LinesInOrderWithIconLinesUpperCased) {
    ServiceTable Srv;
    Srv.SrvCount = 2;
    Srv[0].Name = "Gmail";
    Srv[0].Ico = "gmail.ico";
    Srv[1].Name = "Caf\xC3\xA9";  // "Café": the non-ASCII letter stays as it is
    Srv[1].Ico = "Cafe.ico";
    // Lines end in CRLF: three fixed custom entries, then one icon line per service. Each icon
    // line has "Z_" plus the upper-cased name and the whole path upper-cased, while non-ASCII
    // bytes stay as they are.
    EXPECT_EQ(ResourceScriptText("/home/dev/nimbix", Srv),
              "INI CUSTOM \"/home/dev/nimbix/Init/!default.ini\"\r\n"
              "GIE CUSTOM \"/home/dev/nimbix/Init/Google+IE.reg\"\r\n"
              "GIE9 CUSTOM \"/home/dev/nimbix/Init/Google+IE9.reg\"\r\n"
              "Z_GMAIL ICON \"/HOME/DEV/NIMBIX/INIT/GMAIL.ICO\"\r\n"
              "Z_CAF\xC3\xA9 ICON \"/HOME/DEV/NIMBIX/INIT/CAFE.ICO\"\r\n");
}

TEST(InstallerScript, FirstVersionDefinitionTakesTheNewText) {
    // Only the first PRODUCT_VERSION line is rewritten: its quoted value, even one with spaces, is
    // replaced, the keyword is written in its standard case and the line ending is kept. Text
    // without such a line comes back unchanged.
    EXPECT_EQ(InstallerScriptWithVersion("Name x\r\n!define PRODUCT_VERSION \"ver. 1.2.3\"\r\n"
                                         "!define PRODUCT_VERSION \"keep\"\r\n",
                                         "ver. 16.12.15"),
              "Name x\r\n!define PRODUCT_VERSION \"ver. 16.12.15\"\r\n"
              "!define PRODUCT_VERSION \"keep\"\r\n");
    EXPECT_EQ(InstallerScriptWithVersion("!DEFINE product_version \"x y\"\n", "v"),
              "!define PRODUCT_VERSION \"v\"\n")
        << "found without regard to case";
    EXPECT_EQ(InstallerScriptWithVersion("!define OTHER \"1\"\r\n", "v"),
              "!define OTHER \"1\"\r\n");
}

class DeveloperBuildFilesTest : public ::testing::Test {
  protected:
    DeveloperBuildFilesTest() {
        hosts.DeveloperProjectFolder = "/home/dev/nimbix";
        hosts.ResourceCompilerPath = "/usr/bin/rc";
        Srv.SrvCount = 3;
        for (int i = 0; i < 3; ++i) {
            Srv[i].Name = "S" + std::to_string(i);
            Srv[i].Ico = "s.ico";
        }
        fs.files["/home/dev/nimbix/Setup/!CreateInstall.nsi"] =
            "!define PRODUCT_VERSION \"old\"\r\n";
        // 15 December 2026, midday UTC.
        clock.now = TimePoint(std::chrono::seconds(1797336000));
    }
    void Run() {
        // Bundles the fixture's host settings, services, ini store and fakes for one run.
        DeveloperBuildContext context{hosts, Srv, Init, fs, process, clock};
        WriteDeveloperBuildFiles(context);
    }

    HostSettings hosts;
    ServiceTable Srv;
    testing::FakeFileSystem fs;
    testing::FakeProcessOps process;
    testing::FakeClock clock;
    IniStore Init{fs, "/home/dev/nimbix/Init/!default.ini"};
    const std::string res = "/home/dev/nimbix/Init/autores.RES";
    const std::string old = "/home/dev/nimbix/Init/autores.RES.old";
};

TEST_F(DeveloperBuildFilesTest, WritesEveryFileAndRunsTheCompiler) {
    process.files = {res};
    // The sleep hook stands for the compiler writing a new resource file during the 1000 ms wait.
    process.onSleep = [this] { process.files.insert(res); };  // the compiler made a new one
    Run();
    const std::string version = DeveloperVersionText(clock.now);
    EXPECT_EQ(Init.ReadString("Build", "Version", ""), version);
    EXPECT_EQ(fs.files.count("/home/dev/nimbix/Init/autores.rs"), 1U);
    EXPECT_EQ(fs.files["/home/dev/nimbix/nimbix-site/update/version.txt"], version + "\r\n");
    EXPECT_EQ(fs.files["/home/dev/nimbix/Setup/!CreateInstall.nsi"],
              "!define PRODUCT_VERSION \"" + version + "\"\r\n");
    // The order matters: the old backup is removed, the current file becomes the backup, and then
    // the compiler runs in the Init folder on the script.
    EXPECT_EQ(process.log, (std::vector<std::string>{
                               "delete " + old, "rename " + res + " " + old,
                               "start /usr/bin/rc [autores.rs] in /home/dev/nimbix/Init/"}));
    EXPECT_EQ(process.sleptMs, 1000);
    EXPECT_TRUE(process.FileExists(old)) << "the previous file stays as the backup";
}

TEST_F(DeveloperBuildFilesTest, CompilerWithoutResultRestoresThePreviousFile) {
    // Without the hook no new file appears after the wait, so the backup is renamed back and no
    // .old file remains.
    process.files = {res};
    Run();
    EXPECT_TRUE(process.FileExists(res));
    EXPECT_FALSE(process.FileExists(old));
}

TEST_F(DeveloperBuildFilesTest, UnwritableScriptStopsTheSteps) {
    // A read-only resource script makes the write throw StoreWriteError. The version file and the
    // process steps are never reached, so the script is written before both.
    fs.readOnly.insert("/home/dev/nimbix/Init/autores.rs");
    EXPECT_THROW(Run(), StoreWriteError);
    EXPECT_EQ(fs.files.count("/home/dev/nimbix/nimbix-site/update/version.txt"), 0U);
    EXPECT_TRUE(process.log.empty());
}

}  // namespace
}  // namespace nimbix
