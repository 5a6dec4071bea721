/*
 * Reads the current wall-clock time from std::chrono::system_clock.
 */
#pragma once

#include "ports/clock.h"

namespace nimbix {

class SystemClock : public Clock {
  public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace nimbix
