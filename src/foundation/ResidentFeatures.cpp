/*
 * Holds one replaceable function in a function-local static and calls it anew for each query,
 * caching no list.
 */
#include "foundation/ResidentFeatures.h"

namespace ResidentFeatures {

namespace {
Lister &installed()
{
    static Lister lister;
    return lister;
}
} // namespace

void install(Lister lister)
{
    installed() = std::move(lister);
}

QStringList current()
{
    return installed() ? installed()() : QStringList();
}

} // namespace ResidentFeatures
