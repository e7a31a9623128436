#pragma once

#include "foundation/CoalescedWriter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <shared_mutex>

// The user-defaults store: flat keys holding typed values (bool, integer,
// double, string, date, data, array, dictionary). Values keep their type, so a
// reader can tell a key that is absent from one that holds something else.
//
// Two backends: a JSON file (the product) and a private in-memory map (tests).
// Reads answer from memory at once and every change of a key's value is
// announced once, synchronously, with `changed(key)`; the file is written off
// the caller's thread, a burst of changes in one write, atomically and never
// through a link (CoalescedWriter). A file that cannot be read, or a link or
// non-regular file at its place, is set aside (StoreAside), not replaced.
class Defaults : public QObject
{
    Q_OBJECT
public:
    static Defaults &shared();

    // Switch the shared store to a fresh, empty in-memory backend, and every
    // data file (DataStore) to memory as well: a fresh program state for tests.
    // Both switches announce every key whose value they change.
    static void useMemoryBackend();
    // Switch the shared store to the file at `path` (loaded now).
    static void useFileBackend(const QString &path);
    // Where the product keeps its defaults file.
    static QString defaultFilePath();
    // Waits until the file holds every change made so far (the shutdown, the
    // first start's move of data out of this file).
    void flush();
    // Writes of the file so far, for tests.
    int writeCount() const { return m_writer.writeCount(); }

    QVariant value(const QString &key) const; // invalid when absent
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QStringList keys() const;

    // Typed readers: empty when the key is absent or holds another type.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> intValue(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const; // integers count as numbers too
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QDateTime> dateValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;
    std::optional<QVariantList> arrayValue(const QString &key) const;
    std::optional<QVariantMap> dictionaryValue(const QString &key) const;
    std::optional<QStringList> stringArray(const QString &key) const; // every element a string

    // Readers with the default given at the point of use.
    bool boolOr(const QString &key, bool fallback) const { return boolValue(key).value_or(fallback); }
    qint64 intOr(const QString &key, qint64 fallback) const { return intValue(key).value_or(fallback); }
    double doubleOr(const QString &key, double fallback) const { return doubleValue(key).value_or(fallback); }
    QString stringOr(const QString &key, const QString &fallback) const { return stringValue(key).value_or(fallback); }

    // JSON coding of typed values, used by the file backend.
    static QJsonValue encode(const QVariant &value);
    static QVariant decode(const QJsonValue &value);

signals:
    void changed(const QString &key);

private:
    Defaults() = default;
    void load();
    void save();
    QByteArray encoded() const;
    // Announces every key whose value differs from `before` (after a switch of backend).
    void announceSwitch(const QVariantMap &before);

    // A standard lock, whose locking ThreadSanitizer sees (it cannot see into
    // Qt's QReadWriteLock).
    mutable std::shared_mutex m_lock;
    QVariantMap m_values;
    QString m_path; // empty: in memory only
    CoalescedWriter m_writer;
};
