/*
 * Builds a small dictionary from the build's macros and reads version texts back out of it. The
 * overloads without an argument build it anew and pass it to the ones that take a map, so the
 * fallbacks are applied in one place.
 */
#include "foundation/Bundle.h"

#include "BundleInfo.h"

namespace {

const QString kShortVersion = QStringLiteral("CFBundleShortVersionString");
const QString kVersion = QStringLiteral("CFBundleVersion");

QString stringOr(const QVariantMap &info, const QString &key, const QString &fallback)
{
    const QVariant value = info.value(key);
    // The stored type must be exactly a string: a number under the key gives the fallback and is
    // not converted.
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

namespace Bundle {

QVariantMap info()
{
    QVariantMap map;
    // An empty macro leaves the key out, which is what lets shortVersion fall back to "dev".
    if (const QString version = QStringLiteral(VESK_SHORT_VERSION); !version.isEmpty())
        map.insert(kShortVersion, version);
    if (const QString build = QStringLiteral(VESK_APP_BUILD); !build.isEmpty())
        map.insert(kVersion, build);
    return map;
}

QString shortVersion(const QVariantMap &info)
{
    return stringOr(info, kShortVersion, QStringLiteral("dev"));
}

QString shortVersion()
{
    return shortVersion(info());
}

QString buildNumber(const QVariantMap &info)
{
    return stringOr(info, kVersion, QStringLiteral("0"));
}

QString buildNumber()
{
    return buildNumber(info());
}

QString websiteAddress()
{
    return QStringLiteral(VESK_WEBSITE);
}

} // namespace Bundle
