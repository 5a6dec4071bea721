/*
 * Tests the browser feature-control values and the ini-backed registry beneath them.
 * SetBrowserFeatureKeys writes ten values under the current-user root, each named after the
 * executable, and writes only values that are not already in place. ReadEngineSettings reads those
 * values back into engine flags, and a value it cannot parse keeps the flag's default. IniRegistry
 * keeps the current-user root in one file and the local-machine root in another, and it refuses
 * writes to the second.
 */
#include "app/browser_features.h"

#include <gtest/gtest.h>

#include "app/ini_registry.h"
#include "fake_file_system.h"

namespace nimbix {
namespace {

constexpr const char* kUserFile = "/home/u/.config/nimbix/registry.ini";
constexpr const char* kMachineFile = "/etc/nimbix/registry.ini";

TEST(BrowserFeatures, TenValuesNamedAfterTheExecutableWrittenOnce) {
    testing::FakeFileSystem fs;
    IniRegistry registry(fs, kUserFile, kMachineFile);
    SetBrowserFeatureKeys(registry, "Nimbix");
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"FEATURE_BROWSER_EMULATION", "10001"},
        {"FEATURE_SSLUX", "1"},
        {"FEATURE_Enable_MixContent_Goldbar", "1"},
        {"FEATURE_DISABLE_NAVIGATION_SOUNDS", "1"},
        {"FEATURE_RESTRICT_ACTIVEXINSTALL", "1"},
        {"FEATURE_SHOW_APP_PROTOCOL_WARN_DIALOG", "0"},
        {"FEATURE_AJAX_CONNECTIONEVENTS", "1"},
        {"FEATURE_GPU_RENDERING", "1"},
        {"FEATURE_LOCALMACHINE_LOCKDOWN", "1"},
        {"FEATURE_USE_WEBOC_OMNAVIGATOR_IMPLEMENTATION", "0"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(registry.ReadValue(RegistryRoot::kCurrentUser,
                                     std::string(kFeatureControlPath) + e.key, "Nimbix"),
                  e.value)
            << e.key;
    }
    // The fake counts file writes, and the first call makes one write for each of the ten values.
    EXPECT_EQ(fs.writes, 10);
    SetBrowserFeatureKeys(registry, "Nimbix");
    EXPECT_EQ(fs.writes, 10) << "values in place are not written again";
    SetBrowserFeatureKeys(registry, "nimbix-beta");
    // A different value name, here the file name of the executable, gets ten writes of its own.
    EXPECT_EQ(fs.writes, 20) << "another file name has values of its own";

    // GPU rendering is on because its value is "1"; mixed content and local-to-remote access stay
    // off.
    const EngineSettings engine = ReadEngineSettings(registry, "Nimbix");
    EXPECT_TRUE(engine.gpuRendering);
    EXPECT_FALSE(engine.allowInsecureContent);
    EXPECT_FALSE(engine.localContentCanAccessRemote);
}

TEST(BrowserFeatures, HandEditedValuesChangeTheEngineSettings) {
    testing::FakeFileSystem fs;
    // Section names are full key paths, and the value names inside them are the executable name.
    fs.files[kUserFile] = std::string("[") + kFeatureControlPath +
                          "FEATURE_GPU_RENDERING]\nNimbix=0\n[" + kFeatureControlPath +
                          "FEATURE_LOCALMACHINE_LOCKDOWN]\nNimbix=junk\n";
    IniRegistry registry(fs, kUserFile, kMachineFile);
    const EngineSettings engine = ReadEngineSettings(registry, "Nimbix");
    EXPECT_FALSE(engine.gpuRendering);
    EXPECT_FALSE(engine.localContentCanAccessRemote) << "an unreadable value keeps the default";
}

TEST(IniRegistryStore, MachineRootIsReadOnly) {
    testing::FakeFileSystem fs;
    // The value is stored as "Version" and read back as "version", so this lookup ignores case.
    fs.files[kMachineFile] = "[Software\\Microsoft\\Internet Explorer]\nVersion=9.0\n";
    IniRegistry registry(fs, kUserFile, kMachineFile);
    EXPECT_EQ(registry.ReadValue(RegistryRoot::kLocalMachine,
                                 "Software\\Microsoft\\Internet Explorer", "version"),
              "9.0");
    EXPECT_THROW(registry.WriteString(RegistryRoot::kLocalMachine, "K", "v", "x"), StoreWriteError);
    registry.WriteString(RegistryRoot::kCurrentUser, "K", "v", "x");
    registry.DeleteValue(RegistryRoot::kCurrentUser, "K", "v");
    // After the delete, ReadValue returns an empty optional rather than an empty string.
    EXPECT_FALSE(registry.ReadValue(RegistryRoot::kCurrentUser, "K", "v").has_value());
}

}  // namespace
}  // namespace nimbix
