#pragma once

#include "app/Page.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <functional>

class Navigation;
class SystemStatus;
class WindowState;
class FileWorkbench;

// The rules of the main window as a whole: the identity that rebuilds its
// content when the language, theme, text scale or simple mode changes, the
// icon-only sidebar switch (which also stands in for hiding the sidebar),
// the menu commands, the drop target and the work done when the window's
// content appears. One per main window; QML creates it in the root view.
class MainWindowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString identity READ identity NOTIFY identityChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY identityChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    Q_PROPERTY(bool simpleMode READ simpleMode NOTIFY simpleModeChanged)
    Q_PROPERTY(bool companion READ companion NOTIFY companionChanged)
    Q_PROPERTY(Columns columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(bool workbenchShowing READ workbenchShowing NOTIFY visiblePageChanged)
    Q_PROPERTY(bool uninstallerShowing READ uninstallerShowing NOTIFY visiblePageChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth WRITE setSidebarWidth NOTIFY sidebarWidthChanged)
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    // The split view's columns: sidebar and detail, or the detail alone.
    enum Columns { All, DetailOnly };
    Q_ENUM(Columns)

    explicit MainWindowController(QObject *parent = nullptr);
    MainWindowController(Navigation &navigation, WindowState &windowState, SystemStatus &status,
                         FileWorkbench &workbench, QObject *parent = nullptr);

    // "<language><theme><text scale><simple mode>": a change of any of the
    // four gives a new identity.
    QString identity() const;
    static QString windowTitle();

    static bool compact();
    static void setCompact(bool value);
    // The menu command and the toolbar button: flips "sidebarCompact".
    Q_INVOKABLE static void toggleSidebar();
    static bool simpleMode();
    static bool companion();

    // Hiding the sidebar folds it to icons instead: the columns stay All and
    // the sidebar becomes icon-only.
    Columns columns() const { return m_columns; }
    void setColumns(Columns value);

    bool workbenchShowing() const;
    bool uninstallerShowing() const;

    // The sidebar's width, kept across rebuilds of the content (0: not shown yet).
    double sidebarWidth() const { return m_sidebarWidth; }
    void setSidebarWidth(double value);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // Menu commands.
    Q_INVOKABLE void togglePalette();
    // Brings the main window forward and opens the page.
    Q_INVOKABLE void openPage(const QString &pageID);

    // The root view appeared: installs the window opener, asks for the
    // first-run permissions sheet while "permissionsOnboarded" is false.
    Q_INVOKABLE void appeared();
    // The first-run sheet is done.
    Q_INVOKABLE void permissionsDone();

    // A drop of file URLs on the detail column; answers whether it was taken.
    // On the workbench page: the files go to the workbench, which keeps its
    // own rules (its limit, its notice, nothing while busy). Elsewhere: the first item goes to the
    // uninstaller's review.
    Q_INVOKABLE bool handleDrop(const QList<QUrl> &urls);
    // Where application drops go (the shared uninstaller's review, unless
    // replaced).
    void setDroppedAppsHandler(std::function<void(const QList<QUrl> &)> handler) { m_droppedApps = std::move(handler); }

signals:
    void identityChanged();
    void compactChanged();
    void simpleModeChanged();
    void companionChanged();
    void columnsChanged();
    void visiblePageChanged();
    void windowChanged();
    void sidebarWidthChanged();

private:
    void defaultsChanged(const QString &key);

    Navigation &m_navigation;
    WindowState &m_windowState;
    SystemStatus &m_status;
    FileWorkbench &m_workbench;
    Columns m_columns = All;
    double m_sidebarWidth = 0;
    QPointer<QQuickWindow> m_window;
    std::function<void(const QList<QUrl> &)> m_droppedApps;
};
