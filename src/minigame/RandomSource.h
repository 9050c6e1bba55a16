#pragma once
// Where the game's fresh cells come from. The program draws from a seeded
// generator; tests give a scripted source so they can place the food tiles.

#include <random>

namespace velorin {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number uniform in 0..count-1.
    virtual int below(int count) = 0;
};

class SystemRandom final : public RandomSource {
public:
    SystemRandom() : m_engine(std::random_device{}()) {}
    int below(int count) override { return std::uniform_int_distribution<int>(0, count - 1)(m_engine); }

private:
    std::mt19937 m_engine;
};

}  // namespace velorin
