/*
 * Answers every last-used query with no date, whatever the path.
 */
#include "platform/SpotlightMetadata.h"

namespace platform {

std::optional<QDateTime> spotlightLastUsedDate(const QString &)
{
    return std::nullopt;
}

} // namespace platform
