#include "product/UpdatePackage.h"

#include "foundation/Clock.h"
#include "foundation/PropertyList.h"
#include "platform/files/ArchiveLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

UpdateError unpackFailed()
{
    return UpdateError::message("更新包解压失败", "Couldn't unpack the update");
}

// A relative path without ".." pieces.
bool isContained(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return false;
    for (const QString &piece : path.split(u'/', Qt::SkipEmptyParts))
        if (piece == QLatin1String(".."))
            return false;
    return true;
}

std::optional<QString> stringOf(const QVariantMap &info, const char *key)
{
    const QVariant value = info.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool extract(const QString &archivePath, const QString &folder, int limitMs)
{
    const platform::ArchiveLibrary *library = platform::archiveLibrary();
    if (!library)
        return false;
    const platform::ArchiveLibrary &ar = *library;
    using Reader = std::unique_ptr<struct archive, decltype(ar.readFree)>;
    using Writer = std::unique_ptr<struct archive, decltype(ar.writeFree)>;
    Reader reader(ar.readNew(), ar.readFree);
    Writer writer(ar.writeDiskNew(), ar.writeFree);
    if (!reader || !writer)
        return false;
    ar.readSupportFormatZip(reader.get());
    // The destination is given as an absolute path below the folder, so the
    // extraction never changes the process's working folder; the absolute-path
    // refusal is therefore made on each entry's own path before it is placed.
    ar.writeDiskSetOptions(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                             | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    ar.writeDiskSetStandardLookup(writer.get());
    if (ar.readOpenFilename(reader.get(), QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK)
        return false;
    const qint64 deadline = Clock::shared().monotonicMs() + limitMs;
    const QByteArray base = QFile::encodeName(folder) + '/';
    for (;;) {
        struct archive_entry *entry = nullptr;
        const int next = ar.readNextHeader(reader.get(), &entry);
        if (next == ARCHIVE_EOF)
            return true;
        if (next != ARCHIVE_OK || Clock::shared().monotonicMs() > deadline)
            return false;
        const QString path = QFile::decodeName(ar.entryPathname(entry));
        if (!isContained(path))
            return false;
        ar.entrySetPathname(entry, (base + QFile::encodeName(path)).constData());
        if (const char *link = ar.entryHardlink(entry)) {
            if (!isContained(QFile::decodeName(link)))
                return false;
            ar.entrySetHardlink(entry, (base + link).constData());
        }
        if (ar.writeHeader(writer.get(), entry) != ARCHIVE_OK)
            return false;
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = ar.readDataBlock(reader.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF)
                break;
            if (read != ARCHIVE_OK || Clock::shared().monotonicMs() > deadline)
                return false;
            if (ar.writeDataBlock(writer.get(), block, size, offset) != ARCHIVE_OK)
                return false;
        }
        if (ar.writeFinishEntry(writer.get()) != ARCHIVE_OK)
            return false;
    }
}

} // namespace

namespace UpdatePackage {

UpdateError notValid()
{
    return UpdateError::message("更新包内容不对，已停止安装", "The update package is not valid");
}

QStringList applicationsIn(const QString &folder, bool *listed)
{
    QDir dir(folder);
    *listed = dir.exists();
    QStringList apps;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries)
        if (QFileInfo(name).suffix() == QLatin1String("app"))
            apps << dir.filePath(name);
    return apps;
}

std::variant<QString, UpdateError> unpack(const QString &archive, const QString &stage, int limitMs)
{
    const QString folder = QDir(stage).filePath(QStringLiteral("unpacked"));
    if (!QDir().mkpath(folder) || !extract(archive, folder, limitMs))
        return unpackFailed();
    bool listed = false;
    const QStringList apps = applicationsIn(folder, &listed);
    if (apps.size() != 1)
        return notValid();
    return apps.first();
}

std::optional<UpdateError> checkContents(const QString &app, const UpdateManifest &manifest,
                                         const QVariantMap &runningInfo)
{
    const QVariant plist = PropertyList::readFile(QDir(app).filePath(QStringLiteral("Contents/Info.plist")));
    if (plist.typeId() != QMetaType::QVariantMap)
        return notValid();
    const QVariantMap info = plist.toMap();
    if (stringOf(info, "CFBundleIdentifier") != stringOf(runningInfo, "CFBundleIdentifier"))
        return notValid();
    if (stringOf(info, "CFBundleVersion") != manifest.build)
        return notValid();
    return std::nullopt;
}

} // namespace UpdatePackage
