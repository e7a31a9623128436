#include "security/ArchiveRepair.h"

#include "foundation/Lang.h"
#include "platform/files/ArchiveLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace ArchiveRepair {

namespace {

constexpr int kShownNames = 8;

// The readers and writers below exist only once the library was found.
const platform::ArchiveLibrary &library()
{
    return *platform::archiveLibrary();
}

struct ReadCloser
{
    void operator()(archive *a) const { library().readFree(a); }
};
struct WriteCloser
{
    void operator()(archive *a) const { library().writeFree(a); }
};
using Reader = std::unique_ptr<archive, ReadCloser>;
using Writer = std::unique_ptr<archive, WriteCloser>;

// The archive at `path`, open for reading; null when it cannot be opened or
// the library is missing.
Reader openZip(const QString &path)
{
    if (!platform::archiveLibrary())
        return nullptr;
    const platform::ArchiveLibrary &ar = library();
    Reader reader(ar.readNew());
    if (!reader)
        return nullptr;
    ar.readSupportFormatZip(reader.get());
    if (ar.readOpenFilename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return nullptr;
    return reader;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (unsigned char)c < 0x80; });
}

quint16 le16(const char *p)
{
    return quint16((unsigned char)p[0] | (unsigned char)p[1] << 8);
}
quint32 le32(const char *p)
{
    return quint32(le16(p)) | quint32(le16(p + 2)) << 16;
}

// Whether each name of the zip's central directory is UTF-8, by the name's
// bytes: its entry says so (general-purpose flag bit 11), or every name
// without the flag reads as UTF-8. libarchive reads the entries but does not
// tell this flag. Empty when the directory cannot be found (a damaged or
// zip64 archive): names are then judged by their bytes.
QHash<QByteArray, bool> utf8Flags(const QString &path)
{
    QHash<QByteArray, bool> flags;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return flags;
    const qint64 size = file.size();
    const qint64 tail = std::min<qint64>(size, 22 + 65535);
    file.seek(size - tail);
    const QByteArray end = file.read(tail);
    const qsizetype eocd = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || end.size() - eocd < 22)
        return flags;
    const quint32 dirSize = le32(end.constData() + eocd + 12);
    const quint32 dirOffset = le32(end.constData() + eocd + 16);
    if (dirOffset == 0xffffffffu || qint64(dirOffset) + dirSize > size || !file.seek(dirOffset))
        return flags;
    const QByteArray dir = file.read(dirSize);
    qsizetype at = 0;
    while (at + 46 <= dir.size() && dir.mid(at, 4) == QByteArray("PK\x01\x02", 4)) {
        const char *header = dir.constData() + at;
        const quint16 flag = le16(header + 8);
        const quint16 nameLength = le16(header + 28);
        const quint16 extraLength = le16(header + 30);
        const quint16 commentLength = le16(header + 32);
        if (at + 46 + nameLength > dir.size())
            break;
        flags.insert(dir.mid(at + 46, nameLength), (flag & 0x0800) != 0);
        at += 46 + nameLength + extraLength + commentLength;
    }
    // The zip tools of Linux and the Mac write UTF-8 names without the flag.
    // An archive whose unflagged names are all UTF-8 is taken as one of
    // theirs; a single name that is not UTF-8 shows the archive's names are
    // GBK (a short GBK name can pass for UTF-8, so one name alone proves
    // nothing).
    const bool unflaggedUtf8 = std::all_of(flags.keyValueBegin(), flags.keyValueEnd(),
                                           [](const auto &name) { return name.second || isUtf8(name.first); });
    if (unflaggedUtf8)
        for (bool &utf8 : flags)
            utf8 = true;
    return flags;
}

// A name's text: UTF-8 when its entry says so (or, without the flag to go
// by, when its bytes are UTF-8), else GBK.
QString decodeName(const QByteArray &raw, const QHash<QByteArray, bool> &flags, bool *garbled)
{
    const auto flag = flags.constFind(raw);
    const bool utf8 = isAscii(raw) || (flag != flags.constEnd() ? *flag : isUtf8(raw));
    if (utf8)
        return QString::fromUtf8(raw);
    QStringDecoder gbk("GBK");
    const QString text = gbk(raw);
    if (garbled)
        *garbled = true;
    return text;
}

// A link's target, stored in the entry's data, which no flag describes: it is
// taken to be written as the link's own name is.
QString decodeTarget(const QByteArray &target, const QByteArray &linkName, const QHash<QByteArray, bool> &flags)
{
    const auto flag = flags.constFind(linkName);
    if (flag == flags.constEnd() || isAscii(target))
        return decodeName(target, flags, nullptr);
    return *flag ? QString::fromUtf8(target) : QStringDecoder("GBK")(target);
}

bool unsafeName(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return true;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// Whether a link stored as `name` and pointing at `target` leads out of the
// folder the archive is extracted into: an absolute target, or one whose
// ".." climb above that folder from the link's own folder.
bool linkLeadsOutside(const QString &name, const QString &target)
{
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')) || target.startsWith(QLatin1Char('\\')))
        return true;
    QStringList at =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!at.isEmpty())
        at.removeLast(); // the link itself
    const QStringList steps =
        QString(target).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        if (step == QLatin1String("..")) {
            if (at.isEmpty())
                return true;
            at.removeLast();
        } else if (step != QLatin1String("."))
            at.append(step);
    }
    return false;
}

// Whether the entry's name, or the target of the link it is, points outside
// the folder it is extracted into.
bool unsafeEntry(archive_entry *entry, const QString &name, const QHash<QByteArray, bool> &flags)
{
    if (unsafeName(name))
        return true;
    const char *link = library().entrySymlink(entry);
    return link && linkLeadsOutside(name, decodeName(QByteArray(link), flags, nullptr));
}

// What a failed extraction says when the library or the system gives the
// reason: their words come in their own language, so a line in the page's
// language leads them.
QString extractionFailure(const QString &reason)
{
    return Lang::pick("没能解压：", "Couldn't extract: ") + reason;
}

QString systemError(int error)
{
    return extractionFailure(QString::fromLocal8Bit(std::strerror(error)));
}

QString archiveError(archive *a)
{
    const char *text = library().errorString(a);
    return text ? extractionFailure(QString::fromLocal8Bit(text))
                : Lang::pick("读取压缩包失败", "The archive could not be read");
}

} // namespace

Kind kindOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::other;
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return Kind::zip;
    if (head.startsWith("Rar!\x1a\x07"))
        return Kind::rar;
    if (head.startsWith(QByteArray("7z\xbc\xaf\x27\x1c", 6)))
        return Kind::sevenZip;
    return Kind::other;
}

ZipLook look(const QString &path)
{
    ZipLook result;
    Reader reader = openZip(path);
    if (!reader)
        return result;
    const platform::ArchiveLibrary &ar = library();
    const QHash<QByteArray, bool> flags = utf8Flags(path);
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = ar.readNextHeader(reader.get(), &entry)) == ARCHIVE_OK) {
        const char *raw = ar.entryPathname(entry);
        const QString name = decodeName(QByteArray(raw ? raw : ""), flags, &result.garbled);
        result.unsafe = result.unsafe || unsafeEntry(entry, name, flags);
        if (result.names.size() < kShownNames)
            result.names.append(name);
        ++result.entries;
        ar.readDataSkip(reader.get());
    }
    result.readable = status == ARCHIVE_EOF;
    return result;
}

Outcome extractAsGbk(const QString &path)
{
    Outcome outcome;
    const ZipLook before = look(path);
    if (!before.readable) {
        outcome.error = Lang::pick("读取压缩包失败", "The archive could not be read");
        return outcome;
    }
    if (before.unsafe) {
        outcome.error = Lang::pick("压缩包里有指向外面的路径，为安全起见不解压",
                                   "It has names that point outside its folder, so it is not extracted");
        return outcome;
    }
    const QFileInfo info(path);
    // The folder's own path, links resolved: the writer refuses to write
    // through any link on the way, the folders above the archive's too, so a
    // Downloads that is a link to another disk would refuse every entry.
    const QString canonical = QDir(info.absolutePath()).canonicalPath();
    const QString parent = canonical.isEmpty() ? info.absolutePath() : canonical;
    QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/.vesk-unzip-XXXXXX"));
    if (!mkdtemp(pattern.data())) {
        outcome.error = systemError(errno);
        return outcome;
    }
    const QString temporary = QFile::decodeName(pattern);
    const auto fail = [&](const QString &why) {
        QDir(temporary).removeRecursively();
        outcome.error = why;
        return outcome;
    };

    const QHash<QByteArray, bool> flags = utf8Flags(path);
    Reader reader = openZip(path);
    if (!reader)
        return fail(Lang::pick("读取压缩包失败", "The archive could not be read"));
    const platform::ArchiveLibrary &ar = library();
    Writer writer(ar.writeDiskNew());
    if (!writer)
        return fail(Lang::pick("读取压缩包失败", "The archive could not be read"));
    // Our own check above refuses absolute and climbing names; these keep
    // the writer from following a link an earlier entry made, from ".." and
    // from writing over anything.
    ar.writeDiskSetOptions(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                             | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = ar.readNextHeader(reader.get(), &entry)) == ARCHIVE_OK) {
        const char *raw = ar.entryPathname(entry);
        const QByteArray rawName(raw ? raw : ""); // kept: the entry's own text is replaced below
        const QString name = decodeName(rawName, flags, nullptr);
        if (unsafeEntry(entry, name, flags))
            return fail(Lang::pick("压缩包里有指向外面的路径，为安全起见不解压",
                                   "It has names that point outside its folder, so it is not extracted"));
        ar.entrySetPathname(entry, QFile::encodeName(temporary + QLatin1Char('/') + name).constData());
        if (const char *link = ar.entryHardlink(entry)) {
            const QString target = decodeName(QByteArray(link), flags, nullptr);
            if (unsafeName(target))
                return fail(Lang::pick("压缩包里有指向外面的路径，为安全起见不解压",
                                       "It has names that point outside its folder, so it is not extracted"));
            ar.entrySetHardlink(entry, QFile::encodeName(temporary + QLatin1Char('/') + target).constData());
        }
        // A link's target names an entry the way the entry's own name does:
        // it is written in the names' decoded form, or it would point at the
        // garbled name.
        if (const char *link = ar.entrySymlink(entry))
            ar.entrySetSymlink(entry, QFile::encodeName(decodeTarget(QByteArray(link), rawName, flags)).constData());
        if (ar.writeHeader(writer.get(), entry) != ARCHIVE_OK)
            return fail(archiveError(writer.get()));
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int data = ARCHIVE_OK;
        while ((data = ar.readDataBlock(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (ar.writeDataBlock(writer.get(), block, size, offset) != ARCHIVE_OK)
                return fail(archiveError(writer.get()));
        }
        if (data != ARCHIVE_EOF)
            return fail(archiveError(reader.get()));
        if (ar.writeFinishEntry(writer.get()) != ARCHIVE_OK)
            return fail(archiveError(writer.get()));
    }
    if (status != ARCHIVE_EOF)
        return fail(archiveError(reader.get()));
    if (ar.writeClose(writer.get()) != ARCHIVE_OK)
        return fail(archiveError(writer.get()));
    ::chmod(pattern.constData(), 0755);

    // The folder takes the archive's name, or the first free one after it.
    const QString base = parent + QLatin1Char('/') + info.completeBaseName();
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? base : base + QStringLiteral(" %1").arg(n);
        if (::renameat2(AT_FDCWD, pattern.constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                        RENAME_NOREPLACE)
            == 0) {
            outcome.ok = true;
            outcome.folder = target;
            return outcome;
        }
        if (errno != EEXIST)
            break;
    }
    return fail(systemError(errno));
}

} // namespace ArchiveRepair
