/*
 * Produces registry-editor text for the installed engine generation from a template, writes it
 * into the program folder, reads it back and imports it into the registry store. It then records
 * success or failure in the settings store under a fixed section and key. IsIE9 chooses the
 * template and the file name, and OptimizationRegistryText fills in the provider's domain and the
 * executable's name.
 */
#include "tuning/browser_optimisation.h"

#include "routing/wildcard_pattern.h"
#include "tuning/registry_import.h"

namespace nimbix {

namespace {

constexpr int kBalloonMs = 8000;

// The next search starts after the inserted text, so a replacement that contains the pattern is
// not replaced again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

bool IsIE9(const Registry& registry) {
    try {
        const std::optional<std::string> version = registry.ReadValue(
            RegistryRoot::kLocalMachine, "Software\\Microsoft\\Internet Explorer", "Version");
        // Only the first character is tested: "9.0" counts, while "10.0", an empty value or a
        // missing value do not, and a read that throws also gives false.
        return version && !version->empty() && version->front() == '9';
    } catch (const std::exception&) {
        return false;
    }
}

std::string OptimizationRegistryText(bool ie9, const std::string& providerDomain,
                                     const std::string& executableFileName) {
    std::string text(ie9 ? kRegistryFileTemplateIE9 : kRegistryFileTemplate);
    ReplaceAll(text, "{ProviderDomain}", providerDomain);
    ReplaceAll(text, "{Executable}", executableFileName);
    ReplaceAll(text, "{executable}", AsciiLower(executableFileName));
    return text;
}

// The registry, file system, settings store and window are held by reference and must outlive this
// object.
BrowserOptimisation::BrowserOptimisation(Registry& registry, FileSystem& fileSystem,
                                         IniStore& RegIni, WindowPort& window,
                                         std::string providerDomain, std::string folder,
                                         std::string executableFileName)
    : registry_(registry),
      fileSystem_(fileSystem),
      RegIni_(RegIni),
      window_(window),
      providerDomain_(std::move(providerDomain)),
      folder_(std::move(folder)),
      executableFileName_(std::move(executableFileName)) {}

void BrowserOptimisation::acOptimizedIEExecute(bool sender) {
    const bool ie9 = IsIE9(registry_);
    const std::string path = folder_ + "/" + (ie9 ? kRegistryFileNameIE9 : kRegistryFileName);
    std::string error;
    // A file that cannot be written leaves the previous one; the import takes what is there.
    fileSystem_.ReplaceFile(
        path, OptimizationRegistryText(ie9, providerDomain_, executableFileName_), error);
    const FileContent file = fileSystem_.ReadFile(path);
    // The import works on the bytes read back from disk, so a read that fails counts as a failed
    // import and writes the failure marker.
    const bool imported =
        file.status == FileContent::Status::kOk && ImportRegistryText(registry_, file.bytes).ok;
    if (!imported) {
        RegIni_.WriteString(kOptimizedMarkerSection, kOptimizedMarkerKey, kOptimizedMarkerFailed);
        return;
    }
    // The balloon appears only for a user-started run that imported; the failure path returns
    // before this and never shows it.
    if (sender) {
        window_.ShowBalloon(
            "IE autoconfig",
            "Settings IE is optimized for Google\rRecommended to restart the Nimbix.",
            BalloonIcon::kInfo, kBalloonMs);
    }
    RegIni_.WriteString(kOptimizedMarkerSection, kOptimizedMarkerKey, kOptimizedMarkerDone);
}

void BrowserOptimisation::acIESettingExecute() {
    try {
        ShowEngineSettings();
    } catch (const std::exception&) {
        // Like the control panel it stands for, a dialog that cannot open is not reported.
    }
}

}  // namespace nimbix
