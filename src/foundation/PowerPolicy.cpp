/*
 * Turns a power level into a wait in seconds by using the level's numeric value as a column index,
 * so the enumerators must count from 0 to 2 in the order the columns are written.
 */
#include "foundation/PowerPolicy.h"

#include <array>

namespace PowerPolicy {

double monitorInterval(PowerLevel level, bool watching, bool figuresNeeded)
{
    const std::size_t column = std::size_t(level);
    if (watching)
        return std::array{2.0, 3.0, 4.0}[column];
    if (figuresNeeded)
        return std::array{5.0, 10.0, 15.0}[column];
    return std::array{30.0, 30.0, 60.0}[column];
}

double clipboardPollInterval(bool instantMode, PowerLevel level)
{
    const std::size_t column = std::size_t(level);
    if (instantMode)
        return std::array{1.0, 1.5, 2.0}[column];
    return std::array{3.0, 4.0, 6.0}[column];
}

} // namespace PowerPolicy
