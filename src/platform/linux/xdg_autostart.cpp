/*
 * Reads, writes and removes the desktop autostart entry at one path. Reading and replacing go
 * through the FileSystem port, while removal unlinks the file directly. Write rebuilds the whole
 * entry each time, and Read looks only at the Exec key of the [Desktop Entry] group.
 */
#include "platform/linux/xdg_autostart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "catalog/ini_text.h"

namespace nimbix {

XdgAutostart::XdgAutostart(FileSystem& fileSystem, std::string entryPath)
    : fileSystem_(fileSystem), path_(std::move(entryPath)) {}

std::string XdgAutostart::DefaultPath() {
    std::filesystem::path base;
    // XDG_CONFIG_HOME counts only when it is absolute. With it unset and HOME set to /home/u, the
    // path is /home/u/.config/autostart/Nimbix.desktop.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = "/tmp";
    }
    return (base / "autostart" / "Nimbix.desktop").string();
}

std::string XdgAutostart::ExecLine(const std::string& executable, const std::string& argument) {
    // Inside double quotes the desktop entry format escapes " ` $ and \ with a backslash; the
    // key file format then doubles every backslash once more.
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '\\') {
            // One backslash becomes four: two for the desktop entry escape, each doubled again by
            // the key file format. A path /a"b gives "/a\\"b".
            quoted += "\\\\\\\\";
            continue;
        }
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        }
        // Line breaks are dropped, since they would end the Exec line.
        if (c == '\n' || c == '\r') {
            continue;
        }
        quoted += c;
    }
    quoted += "\"";
    return quoted + " " + argument;
}

std::optional<std::string> XdgAutostart::Read() const {
    FileContent content = fileSystem_.ReadFile(path_);
    if (content.status != FileContent::Status::kOk) {
        return std::nullopt;
    }
    std::optional<std::string> exec = IniText(content.bytes).Find("Desktop Entry", "Exec");
    if (!exec) {
        // The file exists but has no Exec value, so the result is an empty string, unlike nullopt
        // for an unreadable file.
        return std::string();
    }
    return exec;
}

bool XdgAutostart::Write(const std::string& executable, const std::string& argument) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Nimbix\n"
        "Comment=Your web services in one window\n"
        "Exec=" +
        ExecLine(executable, argument) +
        "\n"
        "Icon=nimbix\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    std::string error;
    return fileSystem_.ReplaceFile(path_, entry, error);
}

bool XdgAutostart::Remove() {
    // An entry that is already gone counts as removed.
    return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
}

}  // namespace nimbix
