#pragma once
#include <cstdint>
#include <random>

namespace kwz {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual long SecondsSinceMidnight() = 0;
  // Waits whole seconds (the screen is shown first).
  virtual void WaitSeconds(int seconds) = 0;
};

// Uniform fractions in [0, 1), seeded from the clock by the test writer's shuffle.
class RandomFractions {
 public:
  explicit RandomFractions(std::uint32_t seed = 0) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  double Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_;
};

}  // namespace kwz
