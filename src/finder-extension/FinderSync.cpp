/*
 * Turns one right-click into a menu, and one chosen tag into either clipboard text or a request
 * URL. A single action table supplies titles, tags and document types, both to the live menu and
 * to the fixed list for file managers. A chosen tag enters through run, which rebuilds the menu to
 * see that the entry is shown; handleAction then works out the paths from the selection or the
 * folder shown, and openInMainApp sends the encoded URL through the host. The selection and the
 * folder are set at construction and only read afterwards.
 */
#include "finder-extension/FinderSync.h"

#include "finder-extension/FinderHost.h"

#include <QDir>
#include <QLocale>
#include <QUrlQuery>

#include <functional>

namespace {

// The path of a file URL as the file system knows it: no trailing "/"
// except for the root itself.
QString pathOf(const QUrl &url)
{
    // An empty string is the sign for "no path" that the callers test for; a URL that is not a
    // local file takes this way out.
    if (!url.isLocalFile())
        return QString();
    // Cutting "/a/link/" to "/a/link" matters twice: lstat then looks at the link itself, and the
    // last component, used for names and extensions, is not empty.
    return QDir::cleanPath(url.toLocalFile());
}

QString parentOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Index 0 means an item directly under the root: "/a" gives "/", where cutting at the slash
    // would leave an empty path. "/a/b" gives "/a".
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QByteArray encoded(const QString &text)
{
    // Everything but the unreserved characters and "/" is escaped: the
    // receiver splits on "&" and "=" before it decodes, and "+" must never
    // read as a space.
    return QUrl::toPercentEncoding(text, "/");
}

} // namespace

const QList<FinderSync::ActionInfo> &FinderSync::actions()
{
    // Built on first use and kept for the life of the process, which lets info hand out references
    // into it. The row order is also the order of the New File submenu, and a non-empty type is
    // what makes buildMenu and fileManagerEntries treat a row as a new document.
    static const QList<ActionInfo> table = {
        {Action::newTxt, QStringLiteral("文本文件 .txt"), QStringLiteral("Text File .txt"), QStringLiteral("doc.text"),
         QStringLiteral("txt")},
        {Action::newMd, QStringLiteral("Markdown .md"), QStringLiteral("Markdown .md"),
         QStringLiteral("text.alignleft"), QStringLiteral("md")},
        {Action::newRtf, QStringLiteral("富文本 .rtf"), QStringLiteral("Rich Text .rtf"),
         QStringLiteral("doc.richtext"), QStringLiteral("rtf")},
        {Action::newJson, QStringLiteral("JSON .json"), QStringLiteral("JSON .json"), QStringLiteral("curlybraces"),
         QStringLiteral("json")},
        {Action::newHtml, QStringLiteral("HTML .html"), QStringLiteral("HTML .html"),
         QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("html")},
        {Action::newDocx, QStringLiteral("Word .docx"), QStringLiteral("Word .docx"), QStringLiteral("doc"),
         QStringLiteral("docx")},
        {Action::newXlsx, QStringLiteral("Excel .xlsx"), QStringLiteral("Excel .xlsx"), QStringLiteral("tablecells"),
         QStringLiteral("xlsx")},
        {Action::copyPath, QStringLiteral("拷贝路径"), QStringLiteral("Copy Path"), QStringLiteral("link"), {}},
        {Action::copyName, QStringLiteral("拷贝名称"), QStringLiteral("Copy Name"), QStringLiteral("textformat"), {}},
        {Action::terminal,
         QStringLiteral("在终端中打开"),
         QStringLiteral("Open in Terminal"),
         QStringLiteral("terminal"),
         {}},
        {Action::iterm,
         QStringLiteral("在 iTerm 中打开"),
         QStringLiteral("Open in iTerm"),
         QStringLiteral("apple.terminal"),
         {}},
        {Action::analyze,
         QStringLiteral("分析这个文件夹的空间"),
         QStringLiteral("Analyze Folder Size"),
         QStringLiteral("chart.pie"),
         {}},
        {Action::uninstall,
         QStringLiteral("用Pemmo彻底卸载"),
         QStringLiteral("Uninstall with Pemmo"),
         QStringLiteral("trash"),
         {}},
        {Action::hiddenFiles,
         QStringLiteral("显示 / 隐藏隐藏文件"),
         QStringLiteral("Show / Hide Hidden Files"),
         QStringLiteral("eye"),
         {}},
    };
    return table;
}

std::optional<FinderSync::Action> FinderSync::action(int tag)
{
    // The enum has gaps (7 is followed by 20), so a tag is looked up here rather than cast. Tag 0,
    // carried by submenu holders, matches no row and gives none.
    for (const ActionInfo &entry : actions()) {
        if (static_cast<int>(entry.action) == tag)
            return entry.action;
    }
    return std::nullopt;
}

const FinderSync::ActionInfo &FinderSync::info(Action action)
{
    for (const ActionInfo &entry : actions()) {
        if (entry.action == action)
            return entry;
    }
    // Reaching this point is undefined behaviour, so a new Action needs its table row in the same
    // change.
    Q_UNREACHABLE();
}

FinderSync::FinderSync(FinderHost &host, QList<QUrl> selectedURLs, QUrl targetedURL)
    : m_host(host)
    , m_selected(std::move(selectedURLs))
    , m_targeted(std::move(targetedURL))
{
}

std::optional<FinderSync::Menu> FinderSync::menuForMenuKind(int kind) const
{
    if (kind == static_cast<int>(MenuKind::contextualMenuForItems)
        || kind == static_cast<int>(MenuKind::contextualMenuForContainer))
        return buildMenu();
    return std::nullopt;
}

FinderSync::MenuItem FinderSync::makeMenuItem(Action action) const
{
    const ActionInfo &entry = info(action);
    return MenuItem{title(entry), entry.symbol, static_cast<int>(action), {}};
}

bool FinderSync::iTermInstalled() const
{
    return m_host.exists(QStringLiteral("/Applications/iTerm.app"));
}

// Scans the selection in order and leaves the folder shown out of account: with nothing selected
// there is no application.
std::optional<QString> FinderSync::firstApplication() const
{
    // An application is a bundle, or, on a desktop of desktop entries, the
    // entry that names it.
    for (const QUrl &url : m_selected) {
        const QString path = pathOf(url);
        const QString extension = path.isEmpty() ? QString() : pathExtension(path);
        if (extension == QLatin1String("app") || extension == QLatin1String("desktop"))
            return path;
    }
    return std::nullopt;
}

FinderSync::Menu FinderSync::buildMenu() const
{
    const bool chinese = isChineseUI();
    Menu menu;

    MenuItem newFile{
        chinese ? QStringLiteral("新建文件") : QStringLiteral("New File"), QStringLiteral("doc.badge.plus"), 0, {}};
    for (const ActionInfo &entry : actions()) {
        if (!entry.type.isEmpty())
            newFile.submenu.append(makeMenuItem(entry.action));
    }
    menu.items.append(newFile);
    menu.items.append(makeMenuItem(Action::copyPath));
    menu.items.append(makeMenuItem(Action::copyName));
    menu.items.append(makeMenuItem(Action::terminal));
    if (iTermInstalled())
        menu.items.append(makeMenuItem(Action::iterm));

    MenuItem own{QStringLiteral("Pemmo"), QStringLiteral("sparkles"), 0, {}};
    own.submenu.append(makeMenuItem(Action::analyze));
    // Only the presence of an application matters here; handleAction looks up its path again when
    // the entry is chosen.
    if (firstApplication())
        own.submenu.append(makeMenuItem(Action::uninstall));
    own.submenu.append(makeMenuItem(Action::hiddenFiles));
    menu.items.append(own);
    return menu;
}

std::optional<QString> FinderSync::targetDirectory() const
{
    if (m_selected.isEmpty()) {
        const QString shown = pathOf(m_targeted);
        if (shown.isEmpty())
            return std::nullopt;
        return shown;
    }
    // The first item alone decides. When it has no local path the answer is none, even if later
    // items have one.
    const QString first = pathOf(m_selected.first());
    if (first.isEmpty())
        return std::nullopt;
    // An item whose kind cannot be read counts as no folder, and a bundle is treated like a file:
    // "/Applications/X.app" gives "/Applications", while a plain folder "/a/docs" gives itself.
    if (m_host.isDirectory(first).value_or(false) && pathExtension(first) != QLatin1String("app"))
        return first;
    return parentOf(first);
}

QStringList FinderSync::items() const
{
    QStringList paths;
    // The folder shown stands in only for an empty selection; a selection without a single local
    // path gives an empty list instead.
    if (m_selected.isEmpty()) {
        const QString shown = pathOf(m_targeted);
        if (!shown.isEmpty())
            paths.append(shown);
        return paths;
    }
    for (const QUrl &url : m_selected) {
        const QString path = pathOf(url);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

void FinderSync::handleAction(int tag)
{
    const std::optional<Action> chosen = action(tag);
    if (!chosen)
        return;
    switch (*chosen) {
    case Action::copyPath:
    case Action::copyName: {
        QStringList lines;
        for (const QString &path : items()) {
            // A name is what follows the last slash: "/a/b.txt" gives "b.txt". The root is kept
            // whole, since the same cut would leave nothing of it.
            if (*chosen == Action::copyPath)
                lines.append(path);
            else
                lines.append(path == QLatin1String("/") ? path : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        }
        m_host.setClipboardText(lines.join(QLatin1Char('\n')));
        return;
    }
    case Action::terminal:
    case Action::iterm:
        // Both entries send the same "terminal" command and differ only in the "app" parameter;
        // without a target folder no request goes out.
        if (const std::optional<QString> dir = targetDirectory()) {
            const QString app = *chosen == Action::iterm ? QStringLiteral("iterm") : QStringLiteral("terminal");
            openInMainApp(QStringLiteral("terminal"), {{QStringLiteral("dir"), *dir}, {QStringLiteral("app"), app}});
        }
        return;
    case Action::analyze:
        if (const std::optional<QString> dir = targetDirectory())
            openInMainApp(QStringLiteral("analyze"), {{QStringLiteral("dir"), *dir}});
        return;
    case Action::uninstall:
        if (const std::optional<QString> app = firstApplication())
            openInMainApp(QStringLiteral("uninstall"), {{QStringLiteral("app"), *app}});
        return;
    case Action::hiddenFiles:
        openInMainApp(QStringLiteral("hidden"), {});
        return;
    // New-document actions leave the switch here and share the code below. An action added to the
    // enum without its own case would end up there too and be sent as "newfile".
    default:
        break;
    }
    // The seven new documents.
    if (const std::optional<QString> dir = targetDirectory())
        openInMainApp(QStringLiteral("newfile"),
                      {{QStringLiteral("type"), info(*chosen).type}, {QStringLiteral("dir"), *dir}});
}

void FinderSync::run(int tag)
{
    // A std::function, because the lambda has to call itself by name to search submenus. The test
    // against 0 keeps holders such as New File from matching a tag of 0.
    const std::function<bool(const QList<MenuItem> &)> shows = [&](const QList<MenuItem> &items) {
        for (const MenuItem &item : items) {
            if ((item.tag != 0 && item.tag == tag) || shows(item.submenu))
                return true;
        }
        return false;
    };
    // With only "/a/b.txt" selected, tag 25 (uninstall) is not in the menu and nothing happens,
    // while tag 20 (copy path) is there and goes through.
    if (shows(buildMenu().items))
        handleAction(tag);
}

void FinderSync::openInMainApp(const QString &command, const QHash<QString, QString> &parameters)
{
    if (const std::optional<QUrl> url = requestURL(command, parameters))
        m_host.openURL(*url);
}

std::optional<QUrl> FinderSync::requestURL(const QString &command, const QHash<QString, QString> &parameters)
{
    QUrl url;
    url.setScheme(QStringLiteral("vesk"));
    url.setHost(QStringLiteral("finder"));
    // StrictMode takes the command as already encoded: a character not allowed in a path makes the
    // URL invalid, and the result is none.
    url.setPath(QLatin1Char('/') + command, QUrl::StrictMode);
    // The query items go in already escaped: QUrlQuery would otherwise read
    // a "%41" in a folder's name as an escape and leave "+" as it stands.
    QUrlQuery query;
    // QHash keeps no fixed order, so the items can come in any sequence and have to be told apart
    // by key. A "dir" of "/a&b" goes in as "dir=/a%26b".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.addQueryItem(QString::fromLatin1(encoded(it.key())), QString::fromLatin1(encoded(it.value())));
    if (!query.isEmpty())
        url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool FinderSync::isChinese(const QStringList &preferredLanguages)
{
    // Later languages do not count: "zh-Hans-CN" in first place is Chinese, "en" followed by "zh"
    // is not.
    return preferredLanguages.isEmpty() || preferredLanguages.first().startsWith(QLatin1String("zh"));
}

bool FinderSync::isChineseUI()
{
    static const bool chinese = isChinese(QLocale::system().uiLanguages());
    return chinese;
}

QString FinderSync::pathExtension(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole text.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Requiring more than 0 rules out both a missing dot (-1) and a leading one: ".app" has no
    // extension, "a.tar.gz" has "gz".
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QList<platform::FileManagerMenus::Entry> FinderSync::fileManagerEntries()
{
    const bool chinese = isChineseUI();
    const QString newFile = chinese ? QStringLiteral("新建文件") : QStringLiteral("New File");
    QList<platform::FileManagerMenus::Entry> entries;
    // The grouping is written out here apart from buildMenu, so moving an entry to another submenu
    // means changing both. Entries that stand at the top level keep an empty submenu name.
    for (const ActionInfo &entry : actions()) {
        QString submenu;
        if (!entry.type.isEmpty())
            submenu = newFile;
        else if (entry.action == Action::analyze || entry.action == Action::uninstall
                 || entry.action == Action::hiddenFiles)
            submenu = QStringLiteral("Pemmo");
        entries.append({static_cast<int>(entry.action), title(entry), submenu});
    }
    return entries;
}
