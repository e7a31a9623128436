/*
 * Turns a trash move into JSON and back, and hashes it for use as a key in hashed containers.
 */
#include "foundation/UndoPair.h"

#include <QHashFunctions>
#include <QJsonValue>

QJsonObject UndoPair::toJson() const
{
    QJsonObject object{{QStringLiteral("original"), original}, {QStringLiteral("trashed"), trashed}};
    // An unknown identity leaves no key, and fromJson reads a missing key back as an empty string.
    if (!identity.isEmpty())
        object.insert(QStringLiteral("identity"), identity);
    return object;
}

std::optional<UndoPair> UndoPair::fromJson(const QJsonObject &object)
{
    const QJsonValue original = object.value(QLatin1String("original"));
    const QJsonValue trashed = object.value(QLatin1String("trashed"));
    if (!original.isString() || !trashed.isString())
        return std::nullopt;
    return UndoPair{original.toString(), trashed.toString(), object.value(QLatin1String("identity")).toString()};
}

// Leaves the identity out because operator== does: equal pairs must hash equal.
size_t qHash(const UndoPair &pair, size_t seed) noexcept
{
    return qHashMulti(seed, pair.original, pair.trashed);
}
