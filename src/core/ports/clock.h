/*
 * The current wall-clock time, read through an interface that callers implement.
 */
#pragma once

#include <chrono>

namespace nimbix {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
};

}  // namespace nimbix
