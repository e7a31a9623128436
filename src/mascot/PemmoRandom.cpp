/*
 * Draws from one engine, so a result depends on the seed and on the draws made before it.
 */
#include "mascot/PemmoRandom.h"

PemmoRandom::PemmoRandom()
    : m_engine(std::random_device{}())
{
}

PemmoRandom::PemmoRandom(quint64 seed)
    : m_engine(seed)
{
}

double PemmoRandom::uniform(double lo, double hi)
{
    // An empty or reversed range gives lo and leaves the engine where it was.
    if (hi <= lo)
        return lo;
    return std::uniform_real_distribution<double>(lo, hi)(m_engine);
}

int PemmoRandom::integer(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(m_engine);
}
