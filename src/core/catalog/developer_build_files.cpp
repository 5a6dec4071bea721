/*
 * Prepares a developer build: stamps a version made from the local date into the catalogue store,
 * the resource script, the web site copy's version file and the installer script, then runs the
 * resource compiler. WriteDeveloperBuildFiles drives the sequence, and the text builders are pure
 * functions of their inputs. The resource script and version file must be written or a
 * StoreWriteError is thrown, while the installer update and the compiler run go on without
 * reporting failure.
 */
#include "catalog/developer_build_files.h"

#include <ctime>

#include "routing/wildcard_pattern.h"

namespace nimbix {

namespace {

constexpr int kCompilerWaitMs = 1000;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void WriteOrThrow(FileSystem& fileSystem, const std::string& path, const std::string& bytes) {
    std::string error;
    if (!fileSystem.ReplaceFile(path, bytes, error)) {
        // The error text filled by ReplaceFile is dropped; the exception carries only the path.
        throw StoreWriteError(path);
    }
}

// The folder of the product web site's local copy: the setting itself when it is a full path,
// else that name inside the project folder.
std::string WebSiteCopy(const HostSettings& hosts) {
    // Only a leading '/' counts as a full path; an empty setting gives the project folder followed
    // by "/".
    if (!hosts.WebSiteCopyFolder.empty() && hosts.WebSiteCopyFolder.front() == '/') {
        return hosts.WebSiteCopyFolder;
    }
    return hosts.DeveloperProjectFolder + "/" + hosts.WebSiteCopyFolder;
}

}  // namespace

std::string DeveloperVersionText(int year, int month, int day) {
    // The year is counted from 2010, and month and day have no leading zeros, all joined by dots.
    return "ver. " + std::to_string(year - 2010) + "." + std::to_string(month) + "." +
           std::to_string(day);
}

std::string DeveloperVersionText(TimePoint now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r makes the version follow the local calendar day rather than UTC.
    localtime_r(&seconds, &local);
    return DeveloperVersionText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string ResourceScriptText(const std::string& projectFolder, const ServiceTable& Srv) {
    const std::string init = projectFolder + "/Init/";
    std::string text = "INI CUSTOM " + Quoted(init + "!default.ini") + "\r\n" + "GIE CUSTOM " +
                       Quoted(init + "Google+IE.reg") + "\r\n" + "GIE9 CUSTOM " +
                       Quoted(init + "Google+IE9.reg") + "\r\n";
    for (int i = 0; i < Srv.SrvCount; ++i) {
        // The whole line is upper-cased, file paths included, and every line ends in CRLF.
        text += AsciiUpper("Z_" + Srv[i].Name + " ICON " + Quoted(init + Srv[i].Ico)) + "\r\n";
    }
    return text;
}

std::string InstallerScriptWithVersion(const std::string& script, const std::string& version) {
    // Lines are joined with LF for the replacement and get the script's own line ends back.
    const bool crlf = script.find("\r\n") != std::string::npos;
    std::string text;
    text.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays.
        if (!(crlf && script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n')) {
            text += script[i];
        }
    }
    SearchReplace(text, "!define PRODUCT_VERSION \"*\"",
                  "!define PRODUCT_VERSION \"" + version + "\"", false, 1, false);
    if (!crlf) {
        return text;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 40);
    for (char c : text) {
        // Every LF gets a CR back, including any that had no CR in the input.
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

void WriteDeveloperBuildFiles(DeveloperBuildContext& c) {
    const std::string project = c.hosts.DeveloperProjectFolder;
    const std::string init = project + "/Init/";
    const std::string version = DeveloperVersionText(c.clock.Now());

    c.Init.WriteString("Build", "Version", version);
    WriteOrThrow(c.fileSystem, init + "autores.rs", ResourceScriptText(project, c.Srv));
    WriteOrThrow(c.fileSystem, WebSiteCopy(c.hosts) + "/update/version.txt", version + "\r\n");

    const std::string installer = project + "/Setup/!CreateInstall.nsi";
    const FileContent script = c.fileSystem.ReadFile(installer);
    if (script.status == FileContent::Status::kOk) {
        const std::string updated = InstallerScriptWithVersion(script.bytes, version);
        // The installer is rewritten only when the version line changed, and the result of that
        // write is not checked.
        if (updated != script.bytes) {
            std::string error;
            c.fileSystem.ReplaceFile(installer, updated, error);
        }
    }

    const std::string res = init + "autores.RES";
    const std::string old = init + "autores.RES.old";
    // The previous compiled resource is kept as ".old" so it can be restored when no new one
    // appears.
    if (c.process.FileExists(res)) {
        c.process.DeleteFile(old);
        c.process.RenameFile(res, old);
    }
    if (!c.hosts.ResourceCompilerPath.empty()) {
        c.process.StartProcessIn(c.hosts.ResourceCompilerPath, {"autores.rs"}, init);
    }
    // The compiler is not waited for: after one second, or at once when no compiler is set, a
    // missing autores.RES is restored from ".old".
    c.process.Sleep(kCompilerWaitMs);
    if (!c.process.FileExists(res)) {
        c.process.RenameFile(old, res);
    }
}

}  // namespace nimbix
