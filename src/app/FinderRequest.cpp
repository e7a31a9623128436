/*
 * Carries out requests that arrive as URLs, choosing the branch by the last path component.
 * handle() parses the URL, checks the folder or application its items name, then acts through the
 * platform or runs registered commands. A new file takes the longest way: isAllowedFolder() on the
 * given path, templateContent() on the type, and mayReceiveFile() again on the folder once it is
 * open. The terminal and map requests write nothing here and ask only that the folder exists. An
 * unknown command, or one lacking an item it requires, ends silently.
 */
#include "app/FinderRequest.h"

#include "app/UrlRouter.h"
#include "foundation/CommandRegistry.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/files/OpenFolder.h"
#include "platform/processes/Terminal.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace FinderRequest {

namespace {

const char *const systemFolders[] = {"/System", "/usr", "/bin", "/sbin", "/private", "/Library", "/Applications"};

// The slash added to the root makes the match end at a whole path component: "/usr/lib" is below
// "/usr", "/usrdata" is not. The root "/" needs its own case, since adding a slash would give
// "//", which no cleaned path starts with.
bool isAtOrBelow(const QString &path, const QString &root)
{
    if (root.isEmpty())
        return false;
    if (root == QLatin1String("/"))
        return true;
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Leaves out the root itself, so the folder that holds a volume's contents does not pass, but any
// folder inside it does.
bool isStrictlyBelow(const QString &path, const QString &root)
{
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

// canonicalFilePath() is empty when nothing exists at the path; the cleaned path then stands in,
// so that a root absent on this host can still be compared.
QString resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// The rule for a folder that is to receive a new file, on its resolved path.
bool mayReceiveFile(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Refusals come first and therefore win over the home and volume rules below. Each root is
    // tested as written and at its resolved place on this host, because `folder` has its links
    // resolved and may match only the second form.
    for (const char *root : systemFolders) {
        const QString logical = QString::fromLatin1(root);
        if (isAtOrBelow(folder, logical) || isAtOrBelow(folder, resolved(platform::systemLocation(logical))))
            return false;
    }
    if (isAtOrBelow(folder, resolved(FS::home())))
        return true;
    for (const QString &root : platform::userVolumeRoots()) {
        if (isStrictlyBelow(folder, resolved(root)))
            return true;
    }
    return false;
}

const QByteArray &htmlTemplate()
{
    static const QByteArray text = "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n  <meta charset=\"utf-8\">\n"
                                   "  <title></title>\n</head>\n<body>\n\n</body>\n</html>\n";
    return text;
}

const QByteArray &rtfTemplate()
{
    static const QByteArray text = "{\\rtf1\\ansi\\ansicpg936\\cocoartf2822\n"
                                   "{\\fonttbl\\f0\\fswiss PingFangSC-Regular;}\n"
                                   "\\f0\\fs26 \n}";
    return text;
}

void showFailure(const std::function<void(const Toast &)> &showToast)
{
    if (!showToast)
        return;
    Toast toast;
    toast.compose([]() -> std::pair<QString, QString> {
        return {Lang::pick(QStringLiteral("无法在这里新建文件"), QStringLiteral("Can't create a file here")),
                Lang::pick(QStringLiteral("这个文件夹没有写入权限"), QStringLiteral("This folder isn't writable"))};
    });
    toast.symbol = QStringLiteral("exclamationmark.triangle");
    showToast(toast);
}

} // namespace

// The search stops at the first item with the name, even when it has no value; a later item of the
// same name is not consulted.
std::optional<QString> queryValue(const QString &name, const QueryItems &items)
{
    for (const auto &[itemName, value] : items) {
        if (itemName == name)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> existingFolder(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QFileInfo info(QDir::cleanPath(path));
    if (!info.exists() || !info.isDir())
        return std::nullopt;
    // Empty when the folder has vanished since the test above, which counts as no folder.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return canonical;
}

std::optional<QString> isAllowedFolder(const QString &path)
{
    const std::optional<QString> folder = existingFolder(path);
    if (!folder || !mayReceiveFile(*folder))
        return std::nullopt;
    return folder;
}

std::optional<QByteArray> templateContent(const QString &type)
{
    // An empty array is still a value: the file is created with no content. Only std::nullopt
    // means that the type is refused.
    if (type == QLatin1String("txt") || type == QLatin1String("md"))
        return QByteArray();
    if (type == QLatin1String("json"))
        return QByteArray("{\n  \n}\n");
    if (type == QLatin1String("html"))
        return htmlTemplate();
    if (type == QLatin1String("rtf"))
        return rtfTemplate();
    if (type == QLatin1String("docx") || type == QLatin1String("xlsx")) {
        QFile resource(QStringLiteral(":/Templates/blank.") + type);
        if (!resource.open(QIODevice::ReadOnly))
            return std::nullopt;
        return resource.readAll();
    }
    return std::nullopt;
}

std::optional<QString> createFile(const QString &type, const QString &folder)
{
    // This comes before the type is used as a file extension, so only the names templateContent()
    // knows reach the file name, and none of them contains a slash.
    const std::optional<QByteArray> content = templateContent(type);
    if (!content)
        return std::nullopt;
    // The folder is judged once more after it is open: the file goes into
    // the folder that passed, whatever its path points at by then.
    const platform::OpenFolder open(folder);
    const QString where = open.realPath();
    if (!open.isOpen() || !mayReceiveFile(where))
        return std::nullopt;
    const QString base = Lang::pick(QStringLiteral("未命名"), QStringLiteral("Untitled"));
    // With "Untitled.txt" and "Untitled 2.txt" present, n = 1 and n = 2 are skipped and n = 3
    // gives "Untitled 3.txt". When all 200 names are taken the result is none.
    for (int n = 1; n <= 200; ++n) {
        const QString name = (n == 1 ? base : base + QLatin1Char(' ') + QString::number(n)) + QLatin1Char('.') + type;
        if (open.contains(name))
            continue;
        // A failed creation ends the search and does not move on to the next number, even if the
        // name was taken just after the check above.
        if (!open.createNewFile(name, *content))
            return std::nullopt;
        // Built on the opened folder's real path, not on the argument, so it names the place where
        // the file was created.
        return where + QLatin1Char('/') + name;
    }
    return std::nullopt;
}

void handle(const QString &url, const CommandRegistry &commands, const std::function<void(const Toast &)> &showToast)
{
    const UrlRouter::Parts parts = UrlRouter::parse(url);
    const QueryItems &items = parts.queryItems;
    const QString &command = parts.lastPathComponent;

    if (command == QLatin1String("newfile")) {
        const std::optional<QString> dir = queryValue(QStringLiteral("dir"), items);
        if (!dir)
            return;
        const std::optional<QString> folder = isAllowedFolder(*dir);
        // A refused folder is only logged, whereas a creation that fails further down, an unknown
        // type included, shows the toast.
        if (!folder) {
            qCInfo(lcRouter) << "new file refused in" << *dir;
            return;
        }
        const std::optional<QString> type = queryValue(QStringLiteral("type"), items);
        if (!type)
            return;
        if (const std::optional<QString> file = createFile(*type, *folder))
            platform::revealInFileManager(*file);
        else
            showFailure(showToast);
    } else if (command == QLatin1String("terminal")) {
        const std::optional<QString> dir = queryValue(QStringLiteral("dir"), items);
        const std::optional<QString> folder = dir ? existingFolder(*dir) : std::nullopt;
        if (!folder)
            return;
        const QString iTerm = QStringLiteral("/Applications/iTerm.app");
        // iTerm is used only when asked for by exactly "iterm" and present on this host; an absent
        // or different "app" item falls back to Terminal.
        const bool wantsITerm = queryValue(QStringLiteral("app"), items) == QStringLiteral("iterm")
                                && QFileInfo::exists(platform::systemLocation(iTerm));
        platform::openTerminal(*folder,
                               wantsITerm ? iTerm : QStringLiteral("/System/Applications/Utilities/Terminal.app"));
    } else if (command == QLatin1String("analyze")) {
        const std::optional<QString> dir = queryValue(QStringLiteral("dir"), items);
        const std::optional<QString> folder = dir ? existingFolder(*dir) : std::nullopt;
        if (!folder)
            return;
        // The page comes first, then the folder it is to show, and the window is asked for last.
        commands.run(QStringLiteral("p.diskMap"));
        commands.run(QStringLiteral("storage.openMap"), *folder);
        commands.run(QStringLiteral("a.open"));
    } else if (command == QLatin1String("uninstall")) {
        // A bundle, or the desktop entry of an application on a desktop
        // that has no bundles; the uninstaller reads either.
        const std::optional<QString> app = queryValue(QStringLiteral("app"), items);
        // The suffix is tested before the disk is touched and is case-sensitive: "Foo.app" passes,
        // while "Foo.APP" and "Foo.app/" do not.
        if (!app || !(app->endsWith(QLatin1String(".app")) || app->endsWith(QLatin1String(".desktop")))
            || !QFileInfo::exists(*app))
            return;
        commands.run(QStringLiteral("p.uninstaller"));
        commands.run(QStringLiteral("apps.uninstall"), *app);
        commands.run(QStringLiteral("a.open"));
    } else if (command == QLatin1String("hidden")) {
        // Takes no items from the URL; the command runs without an argument.
        commands.run(QStringLiteral("t.hiddenFiles"));
    }
}

} // namespace FinderRequest
