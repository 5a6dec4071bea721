#pragma once

#include <random>

namespace nimbix {

// Uniform numbers in [0, 1).
class Random {
  public:
    virtual ~Random() = default;
    virtual double Next() = 0;
};

// The same sequence in every run: seeded with a constant, never from the clock.
class SeededRandom : public Random {
  public:
    explicit SeededRandom(unsigned seed = 20261215u) : engine_(seed) {}
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

  private:
    std::mt19937 engine_;
};

}  // namespace nimbix
