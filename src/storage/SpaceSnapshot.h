#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// One measurement of the ledger's folders at one moment: when it began, the
// free and total space of the home folder's volume, and one entry per folder
// that existed, in the order of the roots table.
//
// Stored as JSON (the ledger file is a compatibility contract): "date" in
// seconds since 1970 with fraction, "free", "total", "folders"; a folder is
// "path", "bytes", "children" (name -> bytes) and "complete". Every key is
// required when reading; other keys are ignored.
struct SpaceSnapshot
{
    struct Folder
    {
        QString path;
        qint64 bytes = 0;
        QMap<QString, qint64> children; // direct children of 20 MiB or more
        bool complete = true;

        bool operator==(const Folder &other) const = default;

        QJsonObject toJson() const;
        static std::optional<Folder> fromJson(const QJsonValue &value);
    };

    QDateTime date;
    qint64 free = 0;
    qint64 total = 0;
    QList<Folder> folders;

    bool operator==(const SpaceSnapshot &other) const = default;

    // The first entry whose path equals `path` exactly.
    std::optional<Folder> folder(const QString &path) const;

    QJsonObject toJson() const;
    static std::optional<SpaceSnapshot> fromJson(const QJsonValue &value);

    // The whole ledger as the file holds it: one compact array, in list order.
    static QByteArray encodeList(const QList<SpaceSnapshot> &snapshots);
    // Empty when the data is not such an array or any snapshot lacks a key.
    static std::optional<QList<SpaceSnapshot>> decodeList(const QByteArray &data);
};
