// The engine settings that follow from the registry store at start, the engine settings dialog,
// and the browser optimisation's import, with the real window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QWebEngineSettings>
#include <fstream>

#include "app/browser_features.h"
#include "gui/app/engine_settings_dialog.h"
#include "shell_environment.h"

namespace nimbix::testing {
namespace {

TEST(BrowserTuning, RegistryValuesReachTheEngineAtStart) {
    const std::filesystem::path folder = TestFolder();
    // registry.ini is written before the instance exists, so the start reads these values.
    std::ofstream(folder / "registry.ini")
        << "[Software\\Microsoft\\Internet Explorer\\Main]\nDisplay Inline Images=no\n"
           "[Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\3]\n"
           "1400=3\n"
           // A start writes the feature values again over anything else stored for them.
           "[Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_GPU_RENDERING]\n"
           "Nimbix=0\n";
    ShellInstance nimbix(folder);
    ASSERT_TRUE(nimbix.created);
    QWebEngineSettings* settings = nimbix.profile()->settings();
    // The stored "Display Inline Images=no" turns automatic image loading off.
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::AutoLoadImages));
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_TRUE(settings->testAttribute(QWebEngineSettings::WebGLEnabled));
    EXPECT_TRUE(settings->testAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::AllowRunningInsecureContent));
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    // Although the file stored "0" for this feature, the start wrote "1" over it.
    EXPECT_EQ(nimbix.registry().ReadValue(
                  RegistryRoot::kCurrentUser,
                  std::string(kFeatureControlPath) + "FEATURE_GPU_RENDERING", "Nimbix"),
              "1");
}

TEST(BrowserTuning, SettingsDialogAndOptimisation) {
    const std::filesystem::path folder = TestFolder();
    ShellInstance nimbix(folder);
    ASSERT_TRUE(nimbix.created);

    // The tray action opens the engine settings dialog, which the form keeps as engineSettings.
    nimbix.form().TrayAction(QStringLiteral("Settings IE"))->trigger();
    EngineSettingsDialog* dialog = nimbix.form().engineSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* images = dialog->findChild<QCheckBox*>(QStringLiteral("AutoLoadImages"));
    ASSERT_NE(images, nullptr);
    EXPECT_TRUE(images->isChecked());
    // Unchecking and pressing OK applies the change to the live profile at once and writes "no"
    // back to the registry store.
    images->setChecked(false);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(nimbix.profile()->settings()->testAttribute(QWebEngineSettings::AutoLoadImages));
    EXPECT_EQ(nimbix.registry().ReadValue(RegistryRoot::kCurrentUser, kBrowserMainPath,
                                          "Display Inline Images"),
              "no");

    // Running the optimisation writes a .reg file into the folder, sets the browser emulation
    // value, records the result in RegIni and shows a balloon.
    nimbix.core().optimisation.acOptimizedIEExecute(true);
    EXPECT_TRUE(std::filesystem::exists(folder / "Google+IE.reg"));
    EXPECT_EQ(nimbix.registry().ReadValue(
                  RegistryRoot::kCurrentUser,
                  std::string(kFeatureControlPath) + "FEATURE_BROWSER_EMULATION", "Nimbix"),
              "9000");
    EXPECT_EQ(nimbix.core().RegIni.ReadString("IE", "IEOptimizedData", ""),
              "Valid date Google+IE.reg 2011-04-15");
    // The balloon text separates its two sentences with a carriage return.
    EXPECT_EQ(nimbix.form().LastBalloon().toStdString(),
              "IE autoconfig: Settings IE is optimized for Google\rRecommended to restart the "
              "Nimbix.");
}

}  // namespace
}  // namespace nimbix::testing
