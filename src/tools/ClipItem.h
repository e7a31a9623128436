#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One entry of the clipboard history: what was copied (a text, a list of
// files or an image stored beside the history), where from and when.
struct ClipItem
{
    enum class Kind { text, image, files };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::text;
    // text: the string as copied; files: the paths joined with "\n".
    std::optional<QString> text;
    // image: the file name inside the images folder.
    std::optional<QString> image;
    QString digest; // SHA-256, 64 lower-case hex digits
    std::optional<QString> app;
    QDateTime date;
    bool pinned = false;
    std::optional<qint64> imageBytes; // image: image file plus thumbnail

    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString &name);

    // What the panel shows and searches: the trimmed text, "Image", or the
    // names of the files.
    QString title() const;
    // files: the paths, empty pieces dropped.
    QStringList paths() const;

    // The stored form; dates as seconds since 2001-01-01 UTC, the identity in
    // upper-case.
    QJsonObject toJson() const;

    // The whole history file; none when it is not an array of valid entries.
    // An entry is not valid when a required key is missing or of another
    // type, the kind is unknown, the identity is not a UUID or the image name
    // is not a bare file name (both become parts of paths in the clipboard
    // folder).
    static std::optional<QList<ClipItem>> decodeList(const QByteArray &bytes);
    static QByteArray encodeList(const QList<ClipItem> &items);

    // SHA-256 of `bytes` as 64 lower-case hex digits.
    static QString digestOf(const QByteArray &bytes);

    friend bool operator==(const ClipItem &a, const ClipItem &b) = default;
};
