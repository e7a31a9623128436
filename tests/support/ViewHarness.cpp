/*
 * Shows one QML view, or one QML window file, in a real window for a test. Both load functions
 * first drop what the last load made, then create the objects, record the reason in m_errors on
 * failure, and end in expose(). m_windowObject and m_ownedRoot own the objects, while m_window and
 * m_root only point at them.
 */
#include "support/ViewHarness.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A plain window in the theme's background, as the main window draws behind a page.
constexpr char kWindowSource[] = R"(
import QtQuick
import QtQuick.Window
import Vesk.Design
Window {
    color: Theme.palette.background
}
)";

} // namespace

ViewHarness::ViewHarness()
    : m_engine(std::make_unique<QQmlEngine>())
{
    // The static modules put their qmldir files under qrc:/Vesk/...
    m_engine->addImportPath(QStringLiteral("qrc:/"));
}

ViewHarness::~ViewHarness()
{
    // The view goes before its window, and both before the engine.
    clear();
    m_engine.reset();
}

QQuickItem *ViewHarness::load(const QString &module, const QString &type, const QVariantMap &properties, QSize size)
{
    clear();
    QQmlComponent windowComponent(m_engine.get());
    windowComponent.setData(kWindowSource, QUrl(QStringLiteral("qrc:/test/ViewHarnessWindow.qml")));
    m_windowObject.reset(windowComponent.createWithInitialProperties(
        {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}}));
    m_window = qobject_cast<QQuickWindow *>(m_windowObject.get());
    if (!m_window) {
        m_errors = windowComponent.errorString();
        return nullptr;
    }

    QQmlComponent viewComponent(m_engine.get());
    // For module "Vesk.App" and type "FinderMenuView" the source is "import Vesk.App", then
    // "FinderMenuView {}" on the next line.
    viewComponent.setData(QStringLiteral("import %1\n%2 {}\n").arg(module, type).toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/ViewHarness%1.qml").arg(type)));
    // Qt 6.4 crashes creating a component that failed to compile.
    if (viewComponent.isError()) {
        m_errors = viewComponent.errorString();
        return nullptr;
    }
    std::unique_ptr<QObject> object(viewComponent.createWithInitialProperties(properties));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        // An object that exists here was created but is no QQuickItem, so the component itself has
        // no error to report.
        m_errors = object ? QStringLiteral("%1 is not an item").arg(type) : viewComponent.errorString();
        return nullptr;
    }
    object.release();
    // setParentItem() below sets only the visual parent, so the harness must keep the ownership
    // itself.
    m_ownedRoot.reset(item);
    QQuickItem *content = m_window->contentItem();
    item->setParentItem(content);
    // Anchored, the view takes the window's size and follows it. From here on a failure leaves the
    // window and view in place until the next clear().
    if (!QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue(content))) {
        m_errors = QStringLiteral("%1 cannot fill the window").arg(type);
        return nullptr;
    }
    m_root = item;
    return expose(m_window) ? m_root : nullptr;
}

QQuickWindow *ViewHarness::loadWindow(const QUrl &file)
{
    clear();
    QQmlComponent component(m_engine.get(), file);
    m_windowObject.reset(component.create());
    m_window = qobject_cast<QQuickWindow *>(m_windowObject.get());
    if (!m_window) {
        m_errors = m_windowObject ? QStringLiteral("%1 is not a window").arg(file.toString()) : component.errorString();
        return nullptr;
    }
    // For a window file the root is the window's own content item, so m_ownedRoot stays empty.
    m_root = m_window->contentItem();
    return expose(m_window) ? m_window : nullptr;
}

void ViewHarness::clear()
{
    m_errors.clear();
    // The plain pointers are dropped before the objects they point at are deleted.
    m_root = nullptr;
    m_window = nullptr;
    m_ownedRoot.reset();
    m_windowObject.reset();
}

bool ViewHarness::expose(QQuickWindow *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        m_errors = QStringLiteral("the window was not exposed");
        return false;
    }
    return true;
}
