/*
 * Tests the browser tuning step: it detects the engine version, writes a registry file, imports it
 * into an INI-backed registry and records the outcome. The registry lives on a fake file system in
 * two INI files, one for the user and one for the machine, so tests read the written values back
 * directly. acOptimizedIEExecute picks the file by version, writes and imports it, and stores a
 * marker in RegIni. When called with a sender, it also shows a balloon in the fake window.
 * ImportRegistryText and the engine option helpers are also tested on their own.
 */
#include "tuning/browser_optimisation.h"

#include <gtest/gtest.h>

#include "app/browser_features.h"
#include "app/ini_registry.h"
#include "fake_file_system.h"
#include "fake_window.h"
#include "tuning/registry_import.h"

namespace nimbix {
namespace {

constexpr const char* kUserRegistry = "/home/u/.config/nimbix/registry.ini";
constexpr const char* kMachineRegistry = "/etc/nimbix/registry.ini";
// Key prefixes under which the expected values are read back from the user registry.
constexpr const char* kFeatures = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
constexpr const char* kZone2 =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\2";
constexpr const char* kDomain =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\ZoneMap\\Domains\\example.com";

class BrowserOptimisationTest : public ::testing::Test {
  protected:
    std::optional<std::string> User(const std::string& key, const std::string& name) const {
        return registry.ReadValue(RegistryRoot::kCurrentUser, key, name);
    }
    // Replaces the machine file with one holding only the engine version, which IsIE9 reads.
    void SetMachineVersion(const std::string& version) {
        fs.files[kMachineRegistry] =
            "[Software\\Microsoft\\Internet Explorer]\nVersion=" + version + "\n";
    }
    // "-" is the default, so it means no marker has been written.
    std::string Marker() const { return RegIni.ReadString("IE", "IEOptimizedData", "-"); }

    testing::FakeFileSystem fs;
    testing::FakeWindow window;
    IniRegistry registry{fs, kUserRegistry, kMachineRegistry};
    IniStore RegIni{fs, "/opt/nimbix/setting.ini"};
    BrowserOptimisation optimisation{registry,      fs,      RegIni, window, "example.com",
                                     "/opt/nimbix", "Nimbix"};
};

TEST_F(BrowserOptimisationTest, VersionNineSelectsTheNewerFile) {
    // Only a major version of exactly 9 counts: "10.0" and an empty version do not.
    const std::pair<const char*, bool> cases[] = {
        {"9.0.8112.16421", true}, {"9", true}, {"8.0.6001", false}, {"", false}, {"10.0", false}};
    for (const auto& [version, ie9] : cases) {
        SetMachineVersion(version);
        EXPECT_EQ(IsIE9(registry), ie9) << version;
    }
    fs.files.erase(kMachineRegistry);
    EXPECT_FALSE(IsIE9(registry)) << "no machine registry";
}

TEST_F(BrowserOptimisationTest, RegistryTexts) {
    for (bool ie9 : {false, true}) {
        const std::string text = OptimizationRegistryText(ie9, "example.com", "Nimbix");
        // Each text starts with the version 5.00 editor header.
        EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0U);
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CRLF line ends";
        EXPECT_NE(text.find("ZoneMap\\Domains\\example.com]\r\n\"https\"=dword:00000002"),
                  std::string::npos);
        EXPECT_NE(text.find("Zones\\2]\r\n\"1609\"=dword:00000000"), std::string::npos);
        int featureValues = 0;
        // Counts every "nimbix" value: the IE9 text has three such feature entries and the older
        // text has none.
        for (std::size_t at = text.find("\"nimbix\"="); at != std::string::npos;
             at = text.find("\"nimbix\"=", at + 1)) {
            ++featureValues;
        }
        EXPECT_EQ(featureValues, ie9 ? 3 : 0);
        // The emulation value is 0x270f = 9999 for IE9 and 0x2328 = 9000 otherwise, matching the
        // decimal values read back after import.
        EXPECT_NE(text.find(ie9 ? "\"Nimbix\"=dword:0000270f" : "\"Nimbix\"=dword:00002328"),
                  std::string::npos);
    }
}

TEST_F(BrowserOptimisationTest, ActionWritesImportsAndMarks) {
    SetMachineVersion("9.0");
    optimisation.acOptimizedIEExecute(true);
    optimisation.acOptimizedIEExecute(true);  // twice: the same values again

    // With version 9.0, only the IE9 file is written.
    ASSERT_EQ(fs.files.count("/opt/nimbix/Google+IE9.reg"), 1U);
    EXPECT_EQ(fs.files.count("/opt/nimbix/Google+IE.reg"), 0U);
    EXPECT_EQ(User(kZone2, "1609"), "0");
    EXPECT_EQ(User(kDomain, "https"), "2");
    EXPECT_EQ(User(std::string(kFeatures) + "FEATURE_BROWSER_EMULATION", "Nimbix"), "9999");
    EXPECT_EQ(User(std::string(kFeatures) + "FEATURE_GPU_RENDERING", "nimbix"), "1");
    EXPECT_EQ(User(std::string(kFeatures) + "FEATURE_LOCALMACHINE_LOCKDOWN", "nimbix"), "1");
    EXPECT_EQ(
        User(std::string(kFeatures) + "FEATURE_USE_WEBOC_OMNAVIGATOR_IMPLEMENTATION", "nimbix"),
        "0");
    // The marker names Google+IE.reg with a fixed date even though the IE9 file was the one
    // imported.
    EXPECT_EQ(Marker(), "Valid date Google+IE.reg 2011-04-15");
    // One balloon per call, since both calls passed a sender.
    ASSERT_EQ(window.balloons.size(), 2U);
    EXPECT_EQ(window.balloons[0],
              "IE autoconfig: Settings IE is optimized for Google\rRecommended to restart the "
              "Nimbix.");

    // Without a sender (not started by the user) there is no balloon.
    fs.files.erase(kMachineRegistry);
    // Without the machine registry the version is unknown, so the older file is used and the
    // emulation value becomes 9000.
    optimisation.acOptimizedIEExecute(false);
    EXPECT_EQ(window.balloons.size(), 2U);
    EXPECT_EQ(User(std::string(kFeatures) + "FEATURE_BROWSER_EMULATION", "Nimbix"), "9000");
}

TEST_F(BrowserOptimisationTest, ImportTakesWhateverTheFileHolds) {
    // The file cannot be replaced: the old one is imported.
    fs.files["/opt/nimbix/Google+IE.reg"] =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Old]\r\n"
        "\"kept\"=dword:00000007\r\n";
    // Marked read-only in the fake file system so the writer cannot replace it.
    fs.readOnly.insert("/opt/nimbix/Google+IE.reg");
    optimisation.acOptimizedIEExecute(true);
    // The import still runs on the file's old contents, and the marker is written as usual.
    EXPECT_EQ(User("Software\\Old", "kept"), "7");
    EXPECT_EQ(Marker(), "Valid date Google+IE.reg 2011-04-15");

    // No file at all: the import fails, the marker says so and nothing is shown.
    fs.files.erase("/opt/nimbix/Google+IE.reg");
    window.balloons.clear();
    // The path is still read-only, so nothing can be written there and the import finds no file.
    optimisation.acOptimizedIEExecute(true);
    EXPECT_EQ(Marker(), "not validate");
    EXPECT_TRUE(window.balloons.empty());
}

struct ImportCase {
    const char* name;
    std::string text;
    bool ok;
};

class RegistryImportCases : public ::testing::TestWithParam<ImportCase> {};

// A text with any invalid line must leave the user registry file unwritten.
TEST_P(RegistryImportCases, ImportsAllOrNothing) {
    testing::FakeFileSystem fs;
    IniRegistry registry{fs, kUserRegistry, kMachineRegistry};
    const RegistryImportResult result = ImportRegistryText(registry, GetParam().text);
    EXPECT_EQ(result.ok, GetParam().ok) << result.error;
    if (!GetParam().ok) {
        EXPECT_EQ(fs.files.count(kUserRegistry), 0U) << "nothing written";
    }
}

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Test]\r\n";

// Accepted: the 5.00 header, or REGEDIT4 with LF ends and short dwords, deletions, default values
// and comments. Refused: a missing header, any HKEY_LOCAL_MACHINE key even after a valid value, a
// value before any key, dwords longer than eight digits or not hex, binary data and key deletion.
// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegistryImportCases,
    ::testing::Values(
        ImportCase{"Dword", kHeader + kKey + "\"a\"=dword:0000ffff\r\n", true},
        ImportCase{"TextWithEscapes", kHeader + kKey + "\"a\"=\"C:\\\\x \\\"q\\\"\"\r\n", true},
        ImportCase{"DeleteAndDefault", kHeader + kKey + "\"a\"=-\r\n@=\"v\"\r\n; note\r\n", true},
        ImportCase{"OldHeader", "REGEDIT4\n\n" + kKey + "\"a\"=dword:1\n", true},
        ImportCase{"NoHeader", kKey + "\"a\"=dword:00000001\r\n", false},
        ImportCase{"MachineKeyRefused",
                   kHeader + kKey +
                       "\"a\"=dword:1\r\n[HKEY_LOCAL_MACHINE\\Software\\X]\r\n"
                       "\"b\"=dword:1\r\n",
                   false},
        ImportCase{"ValueBeforeAnyKey", kHeader + "\"a\"=dword:1\r\n", false},
        ImportCase{"DwordTooLong", kHeader + kKey + "\"a\"=dword:123456789\r\n", false},
        ImportCase{"DwordNotHex", kHeader + kKey + "\"a\"=dword:12g4\r\n", false},
        ImportCase{"BinaryUnsupported", kHeader + kKey + "\"a\"=hex:01,02\r\n", false},
        ImportCase{"DeletedKeyUnsupported", kHeader + "[-HKEY_CURRENT_USER\\Software\\T]\r\n",
                   false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RegistryImport, ValuesAsWritten) {
    testing::FakeFileSystem fs;
    IniRegistry registry{fs, kUserRegistry, kMachineRegistry};
    ASSERT_TRUE(
        ImportRegistryText(
            registry, kHeader + kKey + "\"n\"=dword:0000270f\r\n\"t\"=\"a\\\\b \\\"c\\\"\"\r\n")
            .ok);
    EXPECT_EQ(registry.ReadValue(RegistryRoot::kCurrentUser, "Software\\Test", "n"), "9999");
    EXPECT_EQ(registry.ReadValue(RegistryRoot::kCurrentUser, "Software\\Test", "t"), "a\\b \"c\"");
}

TEST(EngineOptions, StoredOptionsReachTheEngineSettings) {
    testing::FakeFileSystem fs;
    IniRegistry registry{fs, kUserRegistry, kMachineRegistry};
    // With an empty registry, both options default to on.
    EngineSettings engine = ReadEngineSettings(registry, "Nimbix");
    EXPECT_TRUE(engine.autoLoadImages);
    EXPECT_TRUE(engine.javascriptEnabled);
    WriteEngineOptions(registry, false, false);
    engine = ReadEngineSettings(registry, "Nimbix");
    EXPECT_FALSE(engine.autoLoadImages);
    EXPECT_FALSE(engine.javascriptEnabled);
    WriteEngineOptions(registry, true, true);
    engine = ReadEngineSettings(registry, "Nimbix");
    EXPECT_TRUE(engine.autoLoadImages);
    EXPECT_TRUE(engine.javascriptEnabled);
}

}  // namespace
}  // namespace nimbix
