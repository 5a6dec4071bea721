// Starting the program with the user's desktop session.
#pragma once

#include <optional>
#include <string>

namespace nimbix {

class Autostart {
  public:
    virtual ~Autostart() = default;

    // The command the session runs at log-in, or nothing when auto-start is off.
    virtual std::optional<std::string> Read() const = 0;
    // Returns false when the entry could not be written or removed.
    virtual bool Write(const std::string& executable, const std::string& argument) = 0;
    virtual bool Remove() = 0;
};

}  // namespace nimbix
