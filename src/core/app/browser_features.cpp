/*
 * Stores the per-executable feature values through the registry port and maps some of them, plus
 * the user's image and scripting options, onto engine settings. SetBrowserFeatureKeys and
 * WriteEngineOptions write the values; ReadEngineSettings reads them back and uses defaults for
 * anything missing.
 */
#include "app/browser_features.h"

#include <array>
#include <cstdint>

#include "catalog/ini_text.h"
#include "routing/wildcard_pattern.h"

namespace nimbix {

namespace {

struct Feature {
    const char* key;
    std::uint32_t value;
};

// Each entry is a value name under the feature-control path, paired with the number stored for
// this executable.
constexpr std::array<Feature, 10> kFeatures{{
    {"FEATURE_BROWSER_EMULATION", 10001},
    {"FEATURE_SSLUX", 1},
    {"FEATURE_Enable_MixContent_Goldbar", 1},
    {"FEATURE_DISABLE_NAVIGATION_SOUNDS", 1},
    {"FEATURE_RESTRICT_ACTIVEXINSTALL", 1},
    {"FEATURE_SHOW_APP_PROTOCOL_WARN_DIALOG", 0},
    {"FEATURE_AJAX_CONNECTIONEVENTS", 1},
    {"FEATURE_GPU_RENDERING", 1},
    {"FEATURE_LOCALMACHINE_LOCKDOWN", 1},
    {"FEATURE_USE_WEBOC_OMNAVIGATOR_IMPLEMENTATION", 0},
}};

// A missing value, or text that does not parse as an integer, gives the default; any nonzero
// integer reads as on.
bool FeatureOn(const Registry& registry, const std::string& exe, const char* key, bool def) {
    std::optional<std::string> value =
        registry.ReadValue(RegistryRoot::kCurrentUser, std::string(kFeatureControlPath) + key, exe);
    if (!value) {
        return def;
    }
    std::optional<int> number = ParseIniInteger(*value);
    return number ? *number != 0 : def;
}

}  // namespace

void SetBrowserFeatureKeys(Registry& registry, const std::string& executableFileName) {
    for (const Feature& feature : kFeatures) {
        const std::string key = std::string(kFeatureControlPath) + feature.key;
        // Values already in place are not written again, so a normal start writes nothing.
        if (registry.ReadValue(RegistryRoot::kCurrentUser, key, executableFileName) !=
            std::to_string(feature.value)) {
            // A missing value compares unequal to the text, so it gets written. Stored text is
            // compared as decimal text, so a stored "01" is rewritten as 1.
            registry.WriteDword(RegistryRoot::kCurrentUser, key, executableFileName, feature.value);
        }
    }
}

EngineSettings ReadEngineSettings(const Registry& registry, const std::string& exe) {
    EngineSettings settings;
    settings.gpuRendering = FeatureOn(registry, exe, "FEATURE_GPU_RENDERING", true);
    // The gold bar asks before mixed content runs: this engine blocks it instead.
    settings.allowInsecureContent =
        !FeatureOn(registry, exe, "FEATURE_Enable_MixContent_Goldbar", true);
    settings.localContentCanAccessRemote =
        !FeatureOn(registry, exe, "FEATURE_LOCALMACHINE_LOCKDOWN", true);
    const std::optional<std::string> images =
        registry.ReadValue(RegistryRoot::kCurrentUser, kBrowserMainPath, "Display Inline Images");
    // Images load unless the value is "no" in any letter case; a missing value keeps them on.
    settings.autoLoadImages = !images || AsciiLower(*images) != "no";
    const std::optional<std::string> scripting =
        registry.ReadValue(RegistryRoot::kCurrentUser, kInternetZonePath, "1400");
    const std::optional<int> scriptingValue =
        scripting ? ParseIniInteger(*scripting) : std::optional<int>();
    // Scripting is on when the value is missing, unparsable or 0; any other number, such as the 3
    // that WriteEngineOptions writes, turns it off.
    settings.javascriptEnabled = !scriptingValue || *scriptingValue == 0;
    return settings;
}

void WriteEngineOptions(Registry& registry, bool autoLoadImages, bool javascriptEnabled) {
    registry.WriteString(RegistryRoot::kCurrentUser, kBrowserMainPath, "Display Inline Images",
                         autoLoadImages ? "yes" : "no");
    // 0 allows scripting, 3 forbids it.
    registry.WriteDword(RegistryRoot::kCurrentUser, kInternetZonePath, "1400",
                        javascriptEnabled ? 0 : 3);
}

}  // namespace nimbix
