#include "foundation/UndoPair.h"

#include <QHashFunctions>
#include <QJsonValue>

QJsonObject UndoPair::toJson() const
{
    return QJsonObject{{QStringLiteral("original"), original}, {QStringLiteral("trashed"), trashed}};
}

std::optional<UndoPair> UndoPair::fromJson(const QJsonObject &object)
{
    const QJsonValue original = object.value(QLatin1String("original"));
    const QJsonValue trashed = object.value(QLatin1String("trashed"));
    if (!original.isString() || !trashed.isString())
        return std::nullopt;
    return UndoPair{original.toString(), trashed.toString()};
}

size_t qHash(const UndoPair &pair, size_t seed) noexcept
{
    return qHashMulti(seed, pair.original, pair.trashed);
}
