// The signature list of an application bundle and its Ed25519 check.
#include "platform/apps/CodeSignature.h"

#include "platform/crypto/Crypto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

namespace platform {

namespace {

// Relative to the bundle, in the same form as the paths describe collects, which lets it leave the
// list out by plain comparison.
const QString listPath = QStringLiteral("Contents/_CodeSignature/signature.json");

// Feeds the file to the hash as a stream, so a large file is not held in memory. A read error
// gives no digest rather than one of the part read.
std::optional<QByteArray> fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

// Every item of the bundle but the list itself, in path order, as the list
// records it; nothing when one cannot be read.
std::optional<QJsonArray> describe(const QString &bundle)
{
    QStringList paths;
    // Hidden and System bring in dot files, dangling links and special files, so extra items of
    // these kinds are noticed too. Linked folders are not entered.
    QDirIterator it(bundle, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(bundle).relativeFilePath(it.next());
        // The list cannot hold its own digest. Its folder is still recorded, with path and mode.
        if (relative != listPath)
            paths << relative;
    }
    // The iterator's order depends on the file system. Sorting makes two runs over equal bundles
    // give equal arrays, which both the signature and the comparison in satisfiesRequirement need.
    paths.sort();
    QJsonArray items;
    for (const QString &relative : paths) {
        const QString full = QDir(bundle).filePath(relative);
        struct stat info
        {};
        // lstat describes a link itself, not what it points to.
        if (::lstat(QFile::encodeName(full).constData(), &info) != 0)
            return std::nullopt;
        // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100755
        // becomes 0755, stored as the decimal number 493.
        QJsonObject item{{"path", relative}, {"mode", int(info.st_mode & 07777)}};
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(QFile::encodeName(full).constData(), target, sizeof target);
            if (length < 0)
                return std::nullopt;
            // readlink adds no terminating zero, so the length goes along.
            item.insert(QStringLiteral("link"), QFile::decodeName(QByteArray(target, length)));
        } else if (S_ISREG(info.st_mode)) {
            const std::optional<QByteArray> digest = fileDigest(full);
            if (!digest)
                return std::nullopt;
            item.insert(QStringLiteral("sha256"), QString::fromLatin1(*digest));
        } else if (!S_ISDIR(info.st_mode)) {
            // A socket, pipe or device has no content to record, so one such item makes the whole
            // description fail.
            return std::nullopt;
        }
        items.append(item);
    }
    return items;
}

// The one byte form that is both signed and checked. JSON objects keep their keys sorted, so an
// array read back from the indented file gives the same compact bytes.
QByteArray signedBytes(const QJsonArray &files)
{
    return QJsonDocument(files).toJson(QJsonDocument::Compact);
}

struct SignatureList
{
    QByteArray publicKey;
    QByteArray signature;
    QJsonArray files;
};

std::optional<SignatureList> readList(const QString &bundle)
{
    QFile file(QDir(bundle).filePath(listPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that is not JSON gives an empty object, which the type tests below turn away.
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    if (!json.value(QStringLiteral("key")).isString() || !json.value(QStringLiteral("signature")).isString()
        || !json.value(QStringLiteral("files")).isArray())
        return std::nullopt;
    return SignatureList{QByteArray::fromBase64(json.value(QStringLiteral("key")).toString().toLatin1()),
                         QByteArray::fromBase64(json.value(QStringLiteral("signature")).toString().toLatin1()),
                         json.value(QStringLiteral("files")).toArray()};
}

// Whether the list's signature holds for its own key.
bool signatureHolds(const SignatureList &list)
{
    return crypto::ed25519Holds(list.publicKey, list.signature, signedBytes(list.files));
}

// 64 lower-case hexadecimal digits; satisfiesRequirement compares them exactly, so an upper-case
// requirement does not match.
QString fingerprint(const QByteArray &publicKey)
{
    return QString::fromLatin1(QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toHex());
}

} // namespace

std::optional<QString> designatedRequirement(const QString &path)
{
    const std::optional<SignatureList> list = readList(path);
    // Only the list and its key are checked here; the bundle's items are compared in
    // satisfiesRequirement.
    if (!list || !signatureHolds(*list))
        return std::nullopt;
    return fingerprint(list->publicKey);
}

bool satisfiesRequirement(const QString &path, const QString &requirement)
{
    const std::optional<SignatureList> list = readList(path);
    // The list is settled first, so the files are hashed only for a bundle signed with the wanted
    // key.
    if (!list || !signatureHolds(*list) || fingerprint(list->publicKey) != requirement)
        return false;
    const std::optional<QJsonArray> actual = describe(path);
    return actual && *actual == list->files;
}

bool signBundle(const QString &path, const QByteArray &privateKeyPem)
{
    // A key that cannot sign fails before anything is written.
    if (!crypto::ed25519Sign(privateKeyPem, QByteArray()))
        return false;
    // The list's folder is part of the bundle it describes.
    if (!QDir().mkpath(QDir(path).filePath(QStringLiteral("Contents/_CodeSignature"))))
        return false;
    const std::optional<QJsonArray> files = describe(path);
    if (!files)
        return false;
    const std::optional<crypto::Ed25519Signature> made = crypto::ed25519Sign(privateKeyPem, signedBytes(*files));
    if (!made)
        return false;
    const QJsonObject list{{"key", QString::fromLatin1(made->publicKey.toBase64())},
                           {"signature", QString::fromLatin1(made->signature.toBase64())},
                           {"files", *files}};
    // Opening for writing empties an earlier list; describe left that one out, so a bundle can be
    // signed again.
    QFile file(QDir(path).filePath(listPath));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(list).toJson()) > 0;
}

} // namespace platform
