/*
 * Records which paths a scan could not read, each under a normalised key with a reason, and words
 * the result for views. Reasons are stored as text in the language current when they were made,
 * then matched against a fixed table and picked again when shown. The order in which paths were
 * first met is kept in the list, while the map holds the latest reason for each.
 */
#include "foundation/ScanCoverage.h"

#include "foundation/Lang.h"

#include <QDir>
#include <QHashFunctions>

#include <cerrno>

namespace {

// A reason this program writes into a coverage, in both languages. Coverage
// keeps the text made when the path was met; views show it through
// `shownReason`, which gives these texts in the language of the moment.
struct ReasonText
{
    const char *zh;
    const char *en;

    QString picked() const { return Lang::pick(zh, en); }
};

constexpr ReasonText kDefault{"无法读取，请检查权限、文件锁定或磁盘连接后重试。",
                              "Could not read. Check permissions, file locks or disk connection, then retry."};
constexpr ReasonText kNameNotText{"名称不是有效的 UTF-8 文本，未检查", "Name isn't valid text (UTF-8) — not checked"};
constexpr ReasonText kFullDiskAccess{"缺少完全磁盘访问权限", "Full Disk Access is required"};
constexpr ReasonText kPermission{"没有读取权限", "Permission denied"};
constexpr ReasonText kMissing{"文件不存在", "No such file or folder"};
constexpr ReasonText kNotFolder{"不是文件夹", "Not a folder"};
constexpr ReasonText kLinkLoop{"符号链接层级过多", "Too many levels of symbolic links"};
constexpr ReasonText kTooLong{"路径过长", "Path is too long"};
constexpr ReasonText kReadError{"磁盘读取出错", "Disk read error"};
constexpr ReasonText kTooManyOpen{"打开的文件过多", "Too many open files"};
constexpr ReasonText kNoMemory{"内存不足", "Out of memory"};
constexpr ReasonText kDisconnected{"磁盘已断开", "Disk is disconnected"};
constexpr ReasonText kTimedOut{"读取超时", "Timed out while reading"};

// The table that shownReason searches. A reason text left out of it would stay in the language it
// was stored in.
constexpr const ReasonText *kReasons[] = {&kDefault,   &kNameNotText,  &kFullDiskAccess, &kPermission, &kMissing,
                                          &kNotFolder, &kLinkLoop,     &kTooLong,        &kReadError,  &kTooManyOpen,
                                          &kNoMemory,  &kDisconnected, &kTimedOut};

// The key of a path as a file URL gives it back: absolute, without a trailing
// slash, repeated slashes folded. Dot segments are kept, as a URL keeps them.
QString coverageKey(const QString &path)
{
    QString key = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    // One pass is not enough for longer runs: "a////b" becomes "a//b" first and "a/b" on the
    // second pass.
    while (key.contains(QLatin1String("//")))
        key.replace(QLatin1String("//"), QLatin1String("/"));
    // The length test keeps the root "/" from becoming an empty key.
    if (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

} // namespace

QString ScanCoverage::defaultReason()
{
    return kDefault.picked();
}

QString ScanCoverage::nameNotTextReason()
{
    return kNameNotText.picked();
}

QString ScanCoverage::fullDiskAccessReason()
{
    return kFullDiskAccess.picked();
}

// Takes the error number as an argument instead of reading errno, so the caller must save it
// before another call overwrites it. Related errors share one text, and unlisted ones get the
// default.
QString ScanCoverage::readErrorReason(int errnum)
{
    switch (errnum) {
    case EACCES:
    case EPERM:
        return kPermission.picked();
    case ENOENT:
        return kMissing.picked();
    case ENOTDIR:
        return kNotFolder.picked();
    case ELOOP:
        return kLinkLoop.picked();
    case ENAMETOOLONG:
        return kTooLong.picked();
    case EIO:
        return kReadError.picked();
    case EMFILE:
    case ENFILE:
        return kTooManyOpen.picked();
    case ENOMEM:
        return kNoMemory.picked();
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
        return kDisconnected.picked();
    case ETIMEDOUT:
        return kTimedOut.picked();
    default:
        return defaultReason();
    }
}

QString ScanCoverage::shownReason(const QString &reason)
{
    // Matches the whole text in either language: a stored "Out of memory" shows as "内存不足" when
    // Chinese is the current language. Text that differs at all, such as a caller's own reason,
    // falls through unchanged.
    for (const ReasonText *text : kReasons) {
        if (reason == QString::fromUtf8(text->en) || reason == QString::fromUtf8(text->zh))
            return text->picked();
    }
    return reason;
}

void ScanCoverage::markUnreadable(const QStringList &paths, const QHash<QString, QString> &given, bool wasCancelled)
{
    for (const QString &path : paths) {
        const QString key = coverageKey(path);
        if (!unchecked.contains(key))
            unchecked.append(key);
        // Looked up by the path as the caller spelled it, not by the key: a reason for "/a/" must
        // be given under "/a/", although it is stored under "/a".
        const auto it = given.constFind(path);
        reasons.insert(key, it != given.constEnd() ? *it : defaultReason());
    }
    // Once set, this stays set; a later call that passes false does not clear it.
    cancelled = cancelled || wasCancelled;
}

void ScanCoverage::markUnreadable(const QString &path, const QString &reason)
{
    QHash<QString, QString> given;
    // An empty reason is not entered, so the lookup in the list version misses and uses the
    // default text.
    if (!reason.isEmpty())
        given.insert(path, reason);
    markUnreadable(QStringList{path}, given);
}

size_t qHash(const ScanCoverage &coverage, size_t seed)
{
    // Has to agree with the defaulted equality: the list is hashed in order because its order
    // counts there too.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, coverage.unchecked);
    // Equal maps may iterate in different orders, hence the XOR. The factor 31 keeps a key and an
    // identical value from cancelling out to zero.
    for (auto it = coverage.reasons.constBegin(); it != coverage.reasons.constEnd(); ++it)
        seed ^= qHash(it.key()) ^ (qHash(it.value()) * 31); // order-independent over the map
    return combine(seed, coverage.cancelled);
}

QString ScanCoverage::summary() const
{
    // Cancellation takes precedence and hides the number of unread paths. Emptiness is not tested
    // here, so a coverage with nothing marked still gets the partial-scan line.
    if (cancelled)
        return Lang::pick("扫描已取消，结果不完整", "Scan cancelled — partial results");
    return Lang::counted(unchecked.size(), "部分完成 · %1 个位置无法检查",
                         "Partial scan · %1 location couldn't be checked",
                         "Partial scan · %1 locations couldn't be checked");
}
