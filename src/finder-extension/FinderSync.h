#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "platform/desktop/FileManagerMenus.h"

class FinderHost;

// The file manager's context menu: one group of entries for selected items
// and for the background of a folder. The menu copies paths and names itself
// and works out which folder a request is about; everything else it hands to
// the running application as a "vesk://finder/<command>?…" URL, and nothing
// comes back.
class FinderSync
{
public:
    // The tag of a menu item is the raw value; it alone identifies the action.
    enum class Action : int {
        newTxt = 1,
        newMd = 2,
        newRtf = 3,
        newJson = 4,
        newHtml = 5,
        newDocx = 6,
        newXlsx = 7,
        copyPath = 20,
        copyName = 21,
        terminal = 22,
        iterm = 23,
        analyze = 24,
        uninstall = 25,
        hiddenFiles = 26,
    };

    struct ActionInfo
    {
        Action action;
        QString chineseTitle;
        QString englishTitle;
        QString symbol;
        // The document type a new-document entry sends ("txt" … "xlsx");
        // empty for the other entries.
        QString type;
    };

    // The fourteen actions, new documents first, in menu order.
    static const QList<ActionInfo> &actions();
    // The action of a tag; none for a tag outside the table.
    static std::optional<Action> action(int tag);
    static const ActionInfo &info(Action action);

    // Kinds of menu the file manager asks for.
    enum class MenuKind : int {
        contextualMenuForItems = 0,
        contextualMenuForContainer = 1,
        contextualMenuForSidebar = 2,
        toolbarItemMenu = 3,
    };

    struct MenuItem
    {
        QString title;
        QString symbol;
        int tag = 0; // 0 for an item that only holds a submenu
        QList<MenuItem> submenu;
    };

    struct Menu
    {
        QString title;
        QList<MenuItem> items;
    };

    // One right-click: the selected items in the file manager's order and the
    // folder it shows (empty when it names none), both as file URLs.
    FinderSync(FinderHost &host, QList<QUrl> selectedURLs, QUrl targetedURL);

    // The menu for items and for a folder's background; none for the sidebar
    // and the toolbar.
    std::optional<Menu> menuForMenuKind(int kind) const;
    // Built anew on every call: the iTerm and uninstall entries depend on the
    // moment.
    Menu buildMenu() const;

    const QList<QUrl> &selectedURLs() const { return m_selected; }
    // The folder a folder-based request is about: the first selected item
    // when it is a folder and not an ".app" bundle, else its parent; the
    // folder shown when nothing is selected; else none.
    std::optional<QString> targetDirectory() const;
    // The paths an action works on: the selection, else the folder shown.
    QStringList items() const;

    // Carries out the action of `tag`; a tag outside the table does nothing.
    void handleAction(int tag);
    // Carries out `tag` only when the menu of this moment shows it: the menu
    // is not rebuilt on each right-click, so the entries that come and go
    // (iTerm, uninstall) are judged again here.
    void run(int tag);

    // Sends one request to the application; nothing comes back.
    void openInMainApp(const QString &command, const QHash<QString, QString> &parameters);
    // The request URL: scheme "vesk", host "finder", path "/" + command, one
    // query item per parameter, every byte outside the unreserved characters
    // and "/" percent-encoded (so "&", "=", "#", "+" and non-ASCII letters
    // come back exactly); none when the parts do not form a URL.
    static std::optional<QUrl> requestURL(const QString &command, const QHash<QString, QString> &parameters);

    // The menu's language: Chinese when the first of the system's preferred
    // languages begins with "zh", or when there is none. Read once per
    // process; the application's own language setting does not count.
    static bool isChineseUI();
    static bool isChinese(const QStringList &preferredLanguages);
    static QString title(const ActionInfo &info) { return isChineseUI() ? info.chineseTitle : info.englishTitle; }

    // Every entry the menu can show, for the file managers' menus, which are
    // written once: iTerm and uninstall among them (run() judges those).
    static QList<platform::FileManagerMenus::Entry> fileManagerEntries();

    // The path extension of a path's last component ("app" for "X.app"),
    // compared exactly by the callers.
    static QString pathExtension(const QString &path);

private:
    MenuItem makeMenuItem(Action action) const;
    bool iTermInstalled() const;
    std::optional<QString> firstApplication() const;

    FinderHost &m_host;
    QList<QUrl> m_selected;
    QUrl m_targeted;
};
