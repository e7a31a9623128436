/*
 * Turns the deletion engine's outcomes into sentences for the user. Each fixed reason is a row
 * with a Chinese and an English text, and the small accessor functions fetch their row through
 * reasonText(), which picks the language at the moment of the call. As the result is a plain
 * string that may outlive a language switch, reasonInCurrentLanguage() finds the row again from
 * the words themselves and picks anew. systemErrorText() works without that table and puts an
 * errno value into words.
 */
#include "foundation/DeletionEngine.h"

#include "foundation/Lang.h"
#include "platform/files/FileOps.h"

#include <cerrno>
#include <optional>

// The deletion engine's reasons and error texts, in both languages.

namespace DeletionEngine {

namespace {

// The fixed reasons in both languages: a reason kept on an item or a failure
// row since a clean-up is shown in the language of the moment.
enum class Reason {
    // The order is a contract: each value is the index of its row in kReasons, so a new reason
    // needs its row at the same position there. With cancelled at 0, blockedMove is 4 and reads
    // the fifth row.
    cancelled,
    protectedPath,
    changed,
    accessDenied,
    blockedMove,
    blockedDeletion,
    unresolved,
    undecodable,
    outsideTrash,
    occupied,
    otherVolume,
    mountPoint,
    locked,
    taken,
    noIdentity,
    lockedInside
};
// The words double as the lookup key of reasonInCurrentLanguage(), so a kept reason that no longer
// matches a row exactly stays in the language it was written in.
const struct
{
    const char *zh;
    const char *en;
} kReasons[] = {
    {"已取消", "Cancelled"},
    {"受保护的路径", "Protected path"},
    {"文件有变化，已跳过；请重新扫描后再核对", "File changed since scan — skipped; rescan and review again"},
    {"权限不足；请检查完全磁盘访问权限、文件锁定或管理员权限后重试",
     "Access denied; check Full Disk Access, file locks or administrator permissions, then retry"},
    {"系统阻止了移动（可能需要完全磁盘访问权限）", "Blocked by macOS (Full Disk Access may be required)"},
    {"系统阻止了删除（可能需要完全磁盘访问权限）", "Blocked by macOS (Full Disk Access may be required)"},
    {"路径经过无法解析的链接或“..”，已跳过", "Path passes through a link or “..” that can't be resolved — skipped"},
    {"名称不是有效的文本，无法确认这个项目，已跳过", "Name isn't valid text, so the item can't be confirmed — skipped"},
    {"不在废纸篓里，未处理", "Not inside the Trash — left alone"},
    {"原位置已有同名项目，没有覆盖", "The original place is taken — not overwritten"},
    {"目录里挂载了别的磁盘，已跳过", "Another volume is mounted inside"},
    {"这里挂载着另一个磁盘，已跳过", "Another volume is mounted here — skipped"},
    {"项目已锁定，无法移除", "The item is locked and can't be removed"},
    {"那里已有同名项目，没有覆盖", "Something of that name is already there — not replaced"},
    {"扫描时没有记下这个项目的身份，无法确认，已跳过；请重新扫描",
     "Its identity wasn't recorded when it was found, so it can't be confirmed — skipped; rescan"},
    {"里面有已锁定的项目，无法移除；管理员权限也无济于事，请先解除锁定",
     "Something inside is locked and can't be removed, not even by an administrator; unlock it first"},
};

QString reasonText(Reason reason)
{
    const auto &texts = kReasons[int(reason)];
    return Lang::pick(texts.zh, texts.en);
}

} // namespace

QString cancelledText()
{
    return reasonText(Reason::cancelled);
}

QString protectedText()
{
    return reasonText(Reason::protectedPath);
}

QString changedText()
{
    return reasonText(Reason::changed);
}

QString accessDeniedText()
{
    return reasonText(Reason::accessDenied);
}

QString blockedMoveText()
{
    return reasonText(Reason::blockedMove);
}

// Differs from blockedMoveText() in Chinese only; the English words are the same, which is the
// case reasonInCurrentLanguage() has to guard against.
QString blockedDeletionText()
{
    return reasonText(Reason::blockedDeletion);
}

QString unresolvedText()
{
    return reasonText(Reason::unresolved);
}

QString undecodableText()
{
    return reasonText(Reason::undecodable);
}

QString outsideTrashText()
{
    return reasonText(Reason::outsideTrash);
}

QString occupiedText()
{
    return reasonText(Reason::occupied);
}

QString otherVolumeText()
{
    return reasonText(Reason::otherVolume);
}

QString mountPointText()
{
    return reasonText(Reason::mountPoint);
}

QString lockedText()
{
    return reasonText(Reason::locked);
}

QString takenText()
{
    return reasonText(Reason::taken);
}

QString noIdentityText()
{
    return reasonText(Reason::noIdentity);
}

QString lockedInsideText()
{
    return reasonText(Reason::lockedInside);
}

QString reasonInCurrentLanguage(const QString &reason)
{
    // The loop goes through the whole table, because one text can belong to two rows. A kept
    // “Blocked by macOS” text matches rows 4 and 5: in English both give the same words, which are
    // returned; in Chinese they differ, so the kept text comes back unchanged.
    std::optional<QString> shown;
    for (const auto &texts : kReasons) {
        if (reason != QString::fromUtf8(texts.zh) && reason != QString::fromUtf8(texts.en))
            continue;
        const QString now = Lang::pick(texts.zh, texts.en);
        // Two reasons that share their words in one language stay as they are.
        if (shown && *shown != now)
            return reason;
        shown = now;
    }
    // Text that matches no row, such as an empty string or a Chinese text from systemErrorText(),
    // is returned as it came.
    return shown.value_or(reason);
}

QString systemErrorText(const platform::FileError &error)
{
    // English takes the error's own text for every code; the switch below supplies Chinese only.
    if (Lang::isEnglish())
        return error.text();
    switch (error.code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("权限不足");
    case ENOENT:
        return QStringLiteral("找不到这个项目");
    case EEXIST:
        return QStringLiteral("那里已有同名项目");
    case EROFS:
        return QStringLiteral("所在的磁盘是只读的");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("项目正在被使用");
    case EIO:
        return QStringLiteral("读写磁盘时出错");
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case ENAMETOOLONG:
        return QStringLiteral("名称或路径太长");
    case ENOTEMPTY:
        return QStringLiteral("文件夹不是空的");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
        return QStringLiteral("那里是文件夹，不是文件");
    case ELOOP:
        return QStringLiteral("路径经过的链接太多");
    case EXDEV:
        return QStringLiteral("不能跨磁盘移动");
    case EINVAL:
        return QStringLiteral("系统不接受这个操作");
    case ESTALE:
        return QStringLiteral("项目已经不在原处");
    case EOPNOTSUPP:
        return QStringLiteral("磁盘或项目不支持这个操作");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EFBIG:
        return QStringLiteral("文件太大，目标磁盘放不下");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    case ENOMEM:
        return QStringLiteral("内存不足");
    case ETIMEDOUT:
        return QStringLiteral("磁盘响应超时");
    case ENOTCONN:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("磁盘已断开");
    default:
        // Codes without a wording of their own keep the error's text behind a Chinese prefix, so
        // the detail isn't lost.
        return QStringLiteral("系统错误：") + error.text();
    }
}

} // namespace DeletionEngine
