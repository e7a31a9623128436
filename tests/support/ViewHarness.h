#pragma once

#include "support/QmlWarnings.h"

#include <QQmlEngine>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class QQuickItem;
class QQuickWindow;

// One feature's view on its own, offscreen, without the main window: an engine
// that finds the static Vesk.* modules, a window in the current theme's
// background, and a catcher of every QML warning while the harness lives.
// The fakes the view reads (workspace, tools, defaults, ...) are installed by
// the test before it loads the view. The program must link the QML modules.
//
//     ViewHarness harness;
//     QQuickItem *view = harness.load("Vesk.App", "FinderMenuView", {{"readOnAppear", false}});
//     ...
//     EXPECT_TRUE(harness.warnings().isEmpty());
class ViewHarness
{
public:
    ViewHarness();
    ~ViewHarness();
    ViewHarness(const ViewHarness &) = delete;
    ViewHarness &operator=(const ViewHarness &) = delete;

    // Creates `type` of the QML module `module` with `properties` set before
    // it completes, fills a window of `size` with it, shows the window and
    // waits until it is exposed. Null when the view cannot be made; errors()
    // then says why. A second load replaces the first view and its window.
    QQuickItem *load(const QString &module, const QString &type, const QVariantMap &properties = {},
                     QSize size = QSize(900, 620));
    // Loads a QML file whose root is a Window (a sheet of views), shows it and
    // waits until it is exposed. Null when it cannot be loaded.
    QQuickWindow *loadWindow(const QUrl &file);

    QQuickItem *root() const { return m_root; }
    QQuickWindow *window() const { return m_window; }
    QQmlEngine &engine() { return *m_engine; }
    // Why the last load failed: the component's errors.
    QString errors() const { return m_errors; }
    // Every warning since the harness was made (or since clearWarnings()).
    QStringList warnings() const { return m_warnings.messages(); }
    void clearWarnings() { m_warnings.clear(); }

private:
    void clear();
    bool expose(QQuickWindow *window);

    // Declared first: it catches the engine's warnings from its creation on.
    QmlWarnings m_warnings;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_windowObject;
    std::unique_ptr<QQuickItem> m_ownedRoot;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;
    QString m_errors;
};
