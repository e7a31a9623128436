/*
 * Plans where the loose files of a folder go, and checks or makes the folders they go into.
 * makePlan resolves the root, filters and sorts its entries, and gives each file that qualifies a
 * free name under the organized folder; it only reads the disk. destinationFolder later tests one
 * such destination against the root again and is the part that can create folders. Both start from
 * resolveRoot, so paths are compared with links already resolved, and failures come back through
 * the error argument.
 */
#include "organizer/FolderOrganizer.h"

#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Extensions of unfinished downloads and placeholders: never planned.
const QSet<QString> &unfinishedExtensions()
{
    static const QSet<QString> set = {QStringLiteral("download"), QStringLiteral("crdownload"),
                                      QStringLiteral("part"),     QStringLiteral("partial"),
                                      QStringLiteral("tmp"),      QStringLiteral("icloud")};
    return set;
}

bool exists(const QString &path)
{
    // stat follows links, so a link whose target is gone counts as absent here; makePlan's listing
    // of names covers that case.
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// "name (i).ext", the extension in its own case; no dot when there is none.
QString numberedName(const QString &name, int counter)
{
    // Only the last dot splits the name: with counter 2, "a.tar.gz" gives "a.tar (2).gz", "notes"
    // gives "notes (2)", and "notes." loses its final dot and gives "notes (2)" too.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1)
        return QStringLiteral("%1 (%2)").arg(dot < 0 ? name : name.left(dot)).arg(counter);
    return QStringLiteral("%1 (%2).%3").arg(name.left(dot)).arg(counter).arg(name.mid(dot + 1));
}

// Checks the folder at `path`: a plain folder, or made when missing and
// `create` is true.
bool plainFolder(const QString &path, bool create, QString &error)
{
    struct stat st
    {};
    const QByteArray encoded = QFile::encodeName(path);
    // lstat does not follow links, so a link to a folder is refused and files cannot be filed
    // through it to another place.
    if (::lstat(encoded.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        error = Lang::pick("整理目录不是普通文件夹，请检查是否为链接",
                           "Organization destination is not a normal folder; check for links");
        return false;
    }
    if (errno != ENOENT) {
        error = Lang::pick("整理目录不是普通文件夹，请检查是否为链接",
                           "Organization destination is not a normal folder; check for links");
        return false;
    }
    if (!create) {
        error = Lang::pick("整理目录已移动", "Organization folder moved");
        return false;
    }
    // EEXIST is no failure: something else may have made the entry since the lstat above. The call
    // below then checks what is there now, and with create false it cannot recurse a second time.
    if (::mkdir(encoded.constData(), 0755) != 0 && errno != EEXIST) {
        error = DeletionEngine::systemErrorText(platform::FileError{errno});
        return false;
    }
    return plainFolder(path, false, error);
}

} // namespace

QString FolderOrganizer::organizedFolderName()
{
    return QString::fromUtf8("Pemmo收纳");
}

QStringList FolderOrganizer::knownOrganizedFolderNames()
{
    return {organizedFolderName(), QStringLiteral("Vantrel Organized"), QStringLiteral("Vesk Organized")};
}

std::optional<QString> FolderOrganizer::resolveRoot(const QString &path, QString &error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        error = Lang::pick("请选择可读取的文件夹", "Choose a readable folder");
        return std::nullopt;
    }
    // Empty when the path cannot be resolved, for example because the folder vanished after the
    // test above.
    const QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty()) {
        error = Lang::pick("请选择可读取的文件夹", "Choose a readable folder");
        return std::nullopt;
    }
    return QDir::cleanPath(resolved);
}

std::optional<OrganizePlan> FolderOrganizer::makePlan(const QString &root,
                                                      const QSet<OrganizeCategory::Category> &enabled,
                                                      int olderThanDays, const QDateTime &now, QString &error)
{
    const std::optional<QString> resolved = resolveRoot(root, error);
    if (!resolved)
        return std::nullopt;
    QDir folder(*resolved);
    // Hidden and system entries are listed as well, so they count towards the limit and appear in
    // the number of skipped items.
    QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (names.size() > maximumEntries) {
        error = Lang::pick("文件夹入口超过10000项，请选择较小的文件夹", "Choose a folder with at most 10,000 entries");
        return std::nullopt;
    }
    // The file manager's order: natural, ignoring case.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names equal but for case: lower case first, as the file manager shows
    // them (code points put upper case first, so the tie is reversed).
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a > b;
    });
    // A negative number of days counts as 0. So 0 days gives the floor of 300 seconds, and 1 day
    // gives 86400. Widening to 64 bits before multiplying keeps a large number of days from
    // overflowing.
    const qint64 minimum = std::max<qint64>(qint64(std::max(olderThanDays, 0)) * 86400, minimumAge);

    // A Linux home's downloaded packages (.deb, AppImages, …) are its
    // installers as much as disk images are a Mac's.
    const QStringList installerPackages = platform::HostPlaces::forHome(FS::home()).installerPackageExtensions();

    OrganizePlan plan;
    plan.root = *resolved;
    QSet<QString> planned;                 // lower-cased destination paths
    QHash<QString, QSet<QString>> present; // category folder -> its lower-cased names
    for (const QString &name : std::as_const(names)) {
        const QString source = *resolved + u'/' + name;
        const QByteArray encoded = QFile::encodeName(source);
        struct stat st
        {};
        // A name that is not valid UTF-8 does not name this entry: skipped.
        const bool text =
            QFile::decodeName(QFile::encodeName(name)) == name && !name.contains(QChar::ReplacementCharacter);
        // lstat sees a link as a link, so links fail the regular-file test just as folders do.
        if (!text || ::lstat(encoded.constData(), &st) != 0 || !S_ISREG(st.st_mode) || name.startsWith(u'.')) {
            ++plan.skipped;
            continue;
        }
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        QString ignored;
        // The extension is tested first, so unfinished files are not verified at all. The reason
        // for a failed verification is dropped: a preview only counts such files as skipped.
        const std::optional<OrganizeFingerprint> fingerprint =
            unfinishedExtensions().contains(extension) ? std::nullopt : OrganizeFingerprint::verify(source, ignored);
        if (!fingerprint) {
            ++plan.skipped;
            continue;
        }
        // A modification time later than now gives a negative age, which is below any minimum, so
        // the file is skipped.
        const qint64 age = fingerprint->modified.secsTo(now);
        const OrganizeCategory::Category category = OrganizeCategory::classify(name, installerPackages);
        if (age < minimum || !enabled.contains(category)) {
            ++plan.skipped;
            continue;
        }
        // Tested before adding, so 500 moves are allowed and the 501st qualifying file discards
        // the whole plan; no partial plan is returned.
        if (plan.moves.size() >= maximumMoves) {
            error = Lang::pick("候选文件超过500个，请缩小分类范围或选择更早的文件",
                               "More than 500 candidates; narrow categories or select older files");
            return std::nullopt;
        }
        const QString directory = *resolved + u'/' + organizedFolderName() + u'/' + OrganizeCategory::title(category);
        // Names already in the category folder count ignoring case, as on the
        // case-insensitive volumes the folder may be copied to.
        if (!present.contains(directory)) {
            QSet<QString> lower;
            for (const QString &entry :
                 QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                lower.insert(entry.toLower());
            present.insert(directory, lower);
        }
        // This refers into the hash, which is safe to hold because nothing is inserted into it
        // before the next file.
        const QSet<QString> &taken = present[directory];
        // A name is taken if it is on disk, matches a listed name but for case, or was given to an
        // earlier file of this plan. With "a.txt" and "A.txt" in the root and an empty category
        // folder, "a.txt" sorts first and keeps its name, and the other becomes "A (2).txt".
        const auto occupied = [&](const QString &candidate) {
            return exists(candidate) || taken.contains(QFileInfo(candidate).fileName().toLower())
                   || planned.contains(candidate.toLower());
        };
        QString candidate = directory + u'/' + name;
        // The file keeps its own name when that is free; otherwise the numbers run 2, 3, 4 and so
        // on, each built from the original name rather than from the last candidate.
        for (int counter = 2; occupied(candidate); ++counter) {
            const QString next = numberedName(name, counter);
            // Measured in bytes, not characters: a 253-byte name grows by the 4 bytes of " (2)" to
            // 257 and ends the plan.
            if (next.toUtf8().size() > longestName) {
                error = Lang::pick("文件名过长，无法安全区分同名文件：", "Filename too long to resolve a conflict: ")
                        + name;
                return std::nullopt;
            }
            candidate = directory + u'/' + next;
        }
        planned.insert(candidate.toLower());
        OrganizeMove move;
        move.source = source;
        move.destination = candidate;
        move.fingerprint = *fingerprint;
        move.category = category;
        move.oldInstaller = category == OrganizeCategory::installers && age >= oldInstallerAge;
        plan.moves << move;
    }
    return plan;
}

bool FolderOrganizer::destinationFolder(const QString &destination, const QString &root, bool create, QString &error)
{
    const std::optional<QString> resolved = resolveRoot(root, error);
    if (!resolved)
        return false;
    // Cleaning removes any ".." first, so the parents taken below are the folders the path really
    // names.
    const QString target = QDir::cleanPath(destination);
    const QString parent = QFileInfo(target).path();
    const QString grandparent = QFileInfo(parent).path();
    QString organized = *resolved + u'/' + organizedFolderName();
    // Picks the known folder that the destination lies two levels below. If none matches, the
    // current name stays in place and the comparison after the loop refuses the destination.
    for (const QString &name : knownOrganizedFolderNames()) {
        const QString known = QDir::cleanPath(*resolved + u'/' + name);
        if (known == grandparent) {
            organized = known;
            break;
        }
    }
    if (grandparent != organized || !target.startsWith(organized + u'/')
        || QFileInfo(target).fileName().startsWith(u'.')) {
        error = Lang::pick("整理目标路径不安全", "Unsafe organization destination");
        return false;
    }
    // The outer folder must come first, since mkdir makes one level at a time; if it fails, the
    // category folder is neither checked nor made.
    return plainFolder(organized, create, error) && plainFolder(parent, create, error);
}

#include "moc_FolderOrganizer.cpp"
