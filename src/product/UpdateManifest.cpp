/*
 * Reads an update manifest from JSON and decides whether it applies. decode() and fromJson() check
 * only that fields are present and of the right type; isPlausible() checks the size range and the
 * checksum's form, and isNewer() and supportsSystem() compare versions. Callers need these
 * separately, since a decoded manifest has passed none of them.
 */
#include "product/UpdateManifest.h"

#include "platform/system/SystemVersion.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace UpdateVersions {

// Takes an optional sign and then ASCII digits to the end; empty text, a lone sign, spaces or dots
// give nothing. "42" runs through 0, -4 and -42 and is negated to 42.
std::optional<qint64> parseBuild(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the smallest value.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tests for overflow before it happens; the division rounds toward zero. At
        // -922337203685477580 a digit 8 still fits and gives the lowest value, while for a 9 the
        // bound is -922337203685477579 and the number is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart in 64 bits, so 9223372036854775808 is valid
        // only with a minus sign.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace UpdateVersions

namespace {

std::optional<QString> requiredString(const QJsonObject &object, const char *key, bool &ok)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        // Only ever lowered, never set back, so one flag gathers the failures of all the fields
        // for a single test in fromJson().
        ok = false;
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject &object, const char *key, bool &ok)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key and an explicit null both mean absent; another type, such as a number, rejects
    // the whole manifest.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        ok = false;
        return std::nullopt;
    }
    return value.toString();
}

// A JSON number holding a whole value in 64 bits; fractions and text are no size.
std::optional<qint64> integralNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The lowest value doubles as the mark for "not a whole number", so the second test tells a
    // real one apart: 1.5 returns the mark but does not equal it, and gives nothing.
    const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
    if (exact != std::numeric_limits<qint64>::min() || value.toDouble() == double(exact))
        return exact;
    return std::nullopt;
}

bool isAsciiHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace

std::optional<UpdateManifest> UpdateManifest::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::optional<UpdateManifest> UpdateManifest::fromJson(const QJsonObject &object)
{
    bool ok = true;
    UpdateManifest manifest;
    manifest.version = requiredString(object, "version", ok).value_or(QString());
    manifest.build = requiredString(object, "build", ok).value_or(QString());
    manifest.url = requiredString(object, "url", ok).value_or(QString());
    manifest.sha256 = requiredString(object, "sha256", ok).value_or(QString());
    const std::optional<qint64> size = integralNumber(object.value(QLatin1String("size")));
    manifest.notes = optionalString(object, "notes", ok);
    manifest.minimumSystemVersion = optionalString(object, "minimumSystemVersion", ok);
    if (!ok || !size)
        return std::nullopt;
    manifest.size = *size;
    return manifest;
}

QJsonObject UpdateManifest::toJson() const
{
    QJsonObject object{{"version", version}, {"build", build}, {"url", url}, {"sha256", sha256}, {"size", size}};
    // Absent fields are left out, so reading the object back leaves them absent.
    if (notes)
        object.insert(QStringLiteral("notes"), *notes);
    if (minimumSystemVersion)
        object.insert(QStringLiteral("minimumSystemVersion"), *minimumSystemVersion);
    return object;
}

bool UpdateManifest::isPlausible() const
{
    if (size < 1 || size > UpdateVersions::maximumSize)
        return false;
    // Capitals pass here; the download lowers them before comparing.
    return sha256.size() == 64 && std::all_of(sha256.begin(), sha256.end(), isAsciiHex);
}

bool UpdateManifest::isNewer(const QString &runningBuild) const
{
    const std::optional<qint64> offered = UpdateVersions::parseBuild(build);
    const std::optional<qint64> running = UpdateVersions::parseBuild(runningBuild);
    // Compared as numbers, so build 10 is newer than 9, which text order would deny. An equal or
    // unreadable build is not newer.
    return offered && running && *running < *offered;
}

bool UpdateManifest::supportsSystem(const QString &systemVersion) const
{
    const auto numbers = [](const QString &text) {
        QList<int> result;
        for (const QString &piece : text.split(u'.', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int number = piece.toInt(&ok);
            if (ok)
                result.append(number);
        }
        return result;
    };
    const QList<int> needed = numbers(minimumSystemVersion.value_or(QStringLiteral("14.0")));
    const QList<int> running = numbers(systemVersion);
    const int major = needed.value(0, 14);
    const int minor = needed.value(1, 0);
    const int runningMajor = running.value(0, 0);
    const int runningMinor = running.value(1, 0);
    // For a minimum of 14.2, 15.0 passes on its major number, 14.2 on its minor, and 14.1 fails.
    // An unreadable running version counts as 0.0.
    return runningMajor > major || (runningMajor == major && runningMinor >= minor);
}

bool UpdateManifest::supportsThisSystem() const
{
    return supportsSystem(platform::macSystemVersion());
}
