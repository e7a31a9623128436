#pragma once

#include <QtGlobal>
#include <random>

// The mascot's dice: uniform draws from one generator, seeded from the
// system by default and by a fixed seed in tests, so a test replays the
// same behaviour.
class PemmoRandom
{
public:
    PemmoRandom();
    explicit PemmoRandom(quint64 seed);

    void reseed(quint64 seed) { m_engine.seed(seed); }
    // A number in lo…hi.
    double uniform(double lo, double hi);
    // A whole number in lo…hi, both included.
    int integer(int lo, int hi);
    bool chance(double probability) { return uniform(0, 1) < probability; }

private:
    std::mt19937_64 m_engine;
};
