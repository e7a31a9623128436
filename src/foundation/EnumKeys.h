#pragma once

#include <QMetaEnum>
#include <QString>
#include <QStringView>
#include <optional>

// Raw values of enumerations declared with Q_ENUM / Q_ENUM_NS: the raw value
// of a case is its name as written in the declaration. Comparison is exact
// (case-sensitive, no "Scope::" prefix), because the names are what stored
// files, user defaults and URLs hold.
namespace EnumKeys {

template<typename E>
QString name(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

template<typename E>
std::optional<E> fromName(QStringView raw)
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (raw == QLatin1String(meta.key(i)))
            return E(meta.value(i));
    }
    return std::nullopt;
}

} // namespace EnumKeys
