/*
 * Joins short version and build number as "2.4.0 (240)"; Bundle's fallbacks give "dev (0)" when
 * both are missing.
 */
#include "foundation/AppVersion.h"

#include "foundation/Bundle.h"

namespace AppVersion {

QString fullText(const QVariantMap &info)
{
    return Bundle::shortVersion(info) + QStringLiteral(" (") + Bundle::buildNumber(info) + u')';
}

QString fullText()
{
    return fullText(Bundle::info());
}

} // namespace AppVersion
