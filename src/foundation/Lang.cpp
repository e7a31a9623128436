/*
 * Chooses the language: a setting of "en" or "zh" decides; otherwise the first preferred system
 * language does, with an empty list counting as Chinese and other languages getting English.
 */
#include "foundation/Lang.h"

#include "foundation/CoreSettings.h"
#include "platform/system/SystemLocale.h"

namespace Lang {

bool isEnglish()
{
    const QString setting = CoreSettings::language.get();
    if (setting == QLatin1String("en"))
        return true;
    if (setting == QLatin1String("zh"))
        return false;
    const QStringList preferred = platform::preferredLanguages();
    const QString first = preferred.isEmpty() ? QStringLiteral("zh") : preferred.first();
    return !first.startsWith(QLatin1String("zh"));
}

} // namespace Lang
