/*
 * Finds the user's Trash folders, tests whether paths lie in them and words the failures of a
 * move. Each lookup starts from service(), which is built afresh from FS::home(), so all parts
 * agree on the home folder. Folders resolves its roots once, when constructed, and contain() then
 * compares strings against them.
 */
#include "foundation/UserTrash.h"

#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/volumes/MountedVolumes.h"

#include <cerrno>

namespace UserTrash {

QString folder()
{
    return service().itemsFolder();
}

platform::Trash service()
{
    return platform::Trash::forHome(FS::home());
}

QString failureText(const platform::TrashMove &move)
{
    const QString system = DeletionEngine::systemErrorText(move.error);
    // Tested before the error code, so a partial move is reported as partial whatever stopped it.
    if (move.partial)
        return Lang::pick("只移到了废纸篓一部分，原处还留有删不掉的内容：",
                          "Only partly moved to the Trash; some of the original stayed: ")
               + system;
    // The codes below mean the Trash folder only under this flag. An EACCES on the item itself
    // skips the switch and ends as the system's text.
    if (move.trashFault) {
        // The Trash as the user knows it: "~/.Trash", or the desktop's
        // "~/.local/share/Trash" on a Linux home.
        const platform::Trash trash = service();
        // The texts are written for "~/.Trash"; on a freedesktop Trash that part is replaced by
        // the real root, shortened with a tilde.
        const auto named = [&trash](QString text) {
            if (trash.style() == platform::Trash::Style::freedesktop)
                text.replace(QStringLiteral("~/.Trash"), FS::tildePath(trash.root()));
            return text;
        };
        switch (move.error.code) {
        case ENOTDIR:
            return named(Lang::pick("废纸篓（~/.Trash）不是文件夹", "The Trash (~/.Trash) is not a folder"));
        case ELOOP:
            return named(Lang::pick("废纸篓（~/.Trash）是一个链接，不是文件夹；里面的内容都没有动",
                                    "The Trash (~/.Trash) is a link, not a folder — nothing in it was touched"));
        case EACCES:
        case EPERM:
            return named(Lang::pick("没有权限打开废纸篓（~/.Trash）",
                                    "The Trash (~/.Trash) can't be opened: permission denied"));
        case EEXIST:
            return Lang::pick("废纸篓里已没有可用的名称", "No free name is left in the Trash for this item");
        default:
            return Lang::pick("废纸篓不可用：", "The Trash can't be used: ") + system;
        }
    }
    if (move.error.code == EXDEV)
        return Lang::pick("目录里挂载了别的磁盘，已跳过", "Another volume is mounted inside");
    return system;
}

Folders::Folders()
    : Folders(platform::mountedVolumes())
{
}

Folders::Folders(const QStringList &volumes)
{
    const platform::Trash trash = service();
    QStringList roots{trash.itemsFolder()};
    const uint uid = platform::currentUserId();
    m_freedesktop = trash.style() == platform::Trash::Style::freedesktop;
    for (const QString &volume : volumes)
        roots.append(platform::Trash::volumeItemFolders(volume, trash.style(), uid));
    // Both lists grow together, so the same index means the same folder in each.
    for (const QString &root : roots) {
        m_normal.append(FS::normalizePath(root));
        m_canonical.append(FS::canonicalPath(root));
    }
}

bool Folders::contain(const QString &path) const
{
    const QString p = FS::canonicalPath(path);
    for (const QString &root : m_canonical) {
        // The added slash makes the match end at a folder name: with the root "/Users/a/.Trash",
        // "/Users/a/.Trash/x" is inside, while "/Users/a/.Trash2/x" and the root itself are not.
        if (p.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Resolves every folder again on each call; for many paths, keep one Folders and ask that.
bool isInTrash(const QString &path)
{
    return Folders().contain(path);
}

} // namespace UserTrash
