#include "menubar/StatusPanelWindow.h"

#include "MenubarLog.h"
#include "menubar/MenuBarPanel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

StatusPanelWindow::StatusPanelWindow(MenuBarPanel &panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
}

StatusPanelWindow::~StatusPanelWindow() = default;

QQuickWindow *StatusPanelWindow::window()
{
    if (m_window)
        return m_window.get();
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        // The static modules put their qmldir files under qrc:/Vesk/...
        m_engine->addImportPath(QStringLiteral("qrc:/"));
    }
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Menubar/qml/StatusPanelWindow.qml")));
    QObject *object = component.createWithInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(&m_panel)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcMenubar).noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_window.reset(window);
    return window;
}

QSizeF StatusPanelWindow::size()
{
    QQuickWindow *panel = window();
    return panel ? QSizeF(panel->size()) : QSizeF();
}

void StatusPanelWindow::showAt(QPointF topLeft)
{
    if (QQuickWindow *panel = window()) {
        panel->setPosition(topLeft.toPoint());
        panel->show();
        panel->raise();
    }
}

void StatusPanelWindow::hide()
{
    if (m_window)
        m_window->hide();
}
