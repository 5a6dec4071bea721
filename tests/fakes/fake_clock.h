/*
 * Clock frozen until Advance moves it, starting fifty 365-day years past its epoch.
 */
#pragma once

#include "ports/clock.h"

namespace nimbix::testing {

class FakeClock : public Clock {
  public:
    TimePoint now = TimePoint(std::chrono::hours(24 * 365 * 50));
    TimePoint Now() const override { return now; }
    void Advance(std::chrono::milliseconds by) { now += by; }
};

}  // namespace nimbix::testing
