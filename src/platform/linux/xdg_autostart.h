// Auto-start as an XDG autostart entry, "~/.config/autostart/Nimbix.desktop", whose Exec line
// is the quoted executable path and the argument.
#pragma once

#include "ports/autostart.h"
#include "ports/file_system.h"

namespace nimbix {

class XdgAutostart : public Autostart {
  public:
    XdgAutostart(FileSystem& fileSystem, std::string entryPath);

    // "$XDG_CONFIG_HOME/autostart/Nimbix.desktop", or under "~/.config" without XDG_CONFIG_HOME.
    static std::string DefaultPath();
    // The Exec value: the path quoted as the desktop entry format asks, then the argument.
    static std::string ExecLine(const std::string& executable, const std::string& argument);

    std::optional<std::string> Read() const override;
    bool Write(const std::string& executable, const std::string& argument) override;
    bool Remove() override;

  private:
    FileSystem& fileSystem_;
    std::string path_;
};

}  // namespace nimbix
