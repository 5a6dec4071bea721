/*
 * Autostart held in memory: Write stores the executable in quotes followed by its argument, which
 * Read returns, and counts each write; Remove clears the entry.
 */
#pragma once

#include "ports/autostart.h"

namespace nimbix::testing {

class FakeAutostart : public Autostart {
  public:
    std::optional<std::string> entry;
    int writes = 0;

    std::optional<std::string> Read() const override { return entry; }
    bool Write(const std::string& executable, const std::string& argument) override {
        ++writes;
        entry = "\"" + executable + "\" " + argument;
        return true;
    }
    bool Remove() override {
        entry.reset();
        return true;
    }
};

}  // namespace nimbix::testing
