#pragma once

#include "foundation/Defaults.h"

#include <QByteArray>
#include <QDateTime>
#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QStringList>
#include <climits>
#include <initializer_list>
#include <optional>
#include <utility>

// How a value of type T is read from the user defaults: empty when the key is
// absent or holds a value of another type, so that the reader falls back to
// its default.
namespace SettingValue {

template<typename T>
std::optional<T> read(const Defaults &defaults, const QString &key);

template<>
inline std::optional<bool> read<bool>(const Defaults &defaults, const QString &key)
{
    return defaults.boolValue(key);
}

// An integer that does not fit an int counts as another type.
template<>
inline std::optional<int> read<int>(const Defaults &defaults, const QString &key)
{
    const std::optional<qint64> value = defaults.intValue(key);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return int(*value);
}

template<>
inline std::optional<qint64> read<qint64>(const Defaults &defaults, const QString &key)
{
    return defaults.intValue(key);
}

// Integers count as numbers too.
template<>
inline std::optional<double> read<double>(const Defaults &defaults, const QString &key)
{
    return defaults.doubleValue(key);
}

template<>
inline std::optional<QString> read<QString>(const Defaults &defaults, const QString &key)
{
    return defaults.stringValue(key);
}

// An array whose every element is a string.
template<>
inline std::optional<QStringList> read<QStringList>(const Defaults &defaults, const QString &key)
{
    return defaults.stringArray(key);
}

template<>
inline std::optional<QDateTime> read<QDateTime>(const Defaults &defaults, const QString &key)
{
    return defaults.dateValue(key);
}

template<>
inline std::optional<QByteArray> read<QByteArray>(const Defaults &defaults, const QString &key)
{
    return defaults.dataValue(key);
}

} // namespace SettingValue

// One user preference: its key in the user defaults, its default and its
// type. The module that owns a preference declares it once, in a header of
// its own; every reader, gate and settings row uses that declaration.
//
// get() gives the stored value when the key holds one of type T, else the
// default; set() stores the value as given (the store announces a change
// only when the value differs). onChanged() calls back once per change of
// the key, also when another part of the program writes it.
template<typename T>
class Setting
{
public:
    // Constant-initialized where T allows (bool, numbers), so a declaration
    // holds before any other static initializer reads it.
    constexpr Setting(const char *key, T fallback)
        : m_key(key)
        , m_fallback(std::move(fallback))
    {
    }

    QString key() const { return QString(m_key); }
    const T &fallback() const { return m_fallback; }
    // Whether a changed key of the store is this setting's.
    bool is(const QString &changedKey) const { return changedKey == m_key; }

    // The stored value when it has this setting's type; empty otherwise.
    std::optional<T> stored() const { return SettingValue::read<T>(Defaults::shared(), key()); }
    T get() const { return stored().value_or(m_fallback); }
    void set(const T &value) const { Defaults::shared().setValue(key(), QVariant::fromValue(value)); }
    // Forgets the stored value, so that the default holds again.
    void reset() const { Defaults::shared().remove(key()); }

    // Calls `onChange()` on `context`'s thread after each change of the key,
    // for as long as `context` lives (a direct connection calls it on the
    // thread that wrote the value).
    template<typename F>
    QMetaObject::Connection onChanged(const QObject *context, F onChange,
                                      Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return QObject::connect(
            &Defaults::shared(), &Defaults::changed, context,
            [key = m_key, onChange = std::move(onChange)](const QString &changed) mutable {
                if (changed == key)
                    onChange();
            },
            type);
    }

private:
    QLatin1String m_key;
    T m_fallback;
};

// A preference stored as the raw value of a choice type (a class with
// fromRawValue() and rawValue()): a stored text that names no choice, or a
// value of another type, gives the default.
template<typename E>
class ChoiceSetting
{
public:
    ChoiceSetting(const char *key, E fallback)
        : m_raw(key, QString())
        , m_fallback(fallback)
    {
    }

    QString key() const { return m_raw.key(); }
    E fallback() const { return m_fallback; }
    bool is(const QString &changedKey) const { return m_raw.is(changedKey); }
    // The stored text as it is, when the key holds a text.
    std::optional<QString> storedRaw() const { return m_raw.stored(); }

    E get() const
    {
        if (const std::optional<QString> raw = m_raw.stored())
            return E::fromRawValue(*raw).value_or(m_fallback);
        return m_fallback;
    }
    void set(E value) const { m_raw.set(value.rawValue()); }
    // Stores `raw` only when it names a choice; false otherwise.
    bool setRaw(const QString &raw) const
    {
        const std::optional<E> value = E::fromRawValue(raw);
        if (value)
            set(*value);
        return value.has_value();
    }

    template<typename F>
    QMetaObject::Connection onChanged(const QObject *context, F onChange,
                                      Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return m_raw.onChanged(context, std::move(onChange), type);
    }

private:
    Setting<QString> m_raw;
    E m_fallback;
};

// Whether `changedKey` belongs to any of `settings` (for a view that follows
// several preferences with one signal).
template<typename... S>
bool isAnyOf(const QString &changedKey, const S &...settings)
{
    return (settings.is(changedKey) || ...);
}
