/*
 * Wraps the QML window of the status panel. showAt() and size() create it on demand through
 * window(), while moveTo() and hide() act only on one that exists. Changes of its width or height
 * are passed on as resized().
 */
#include "menubar/StatusPanelWindow.h"

#include "menubar/MenuBarPanel.h"
#include "menubar/MenuBarWindows.h"

#include <QQmlEngine>
#include <QQuickWindow>

StatusPanelWindow::StatusPanelWindow(MenuBarPanel &panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
}

// Defined here, where the engine and window types are complete, as unique_ptr needs to delete
// them.
StatusPanelWindow::~StatusPanelWindow() = default;

QQuickWindow *StatusPanelWindow::window()
{
    if (m_window)
        return m_window.get();
    QQuickWindow *window =
        MenuBarWindows::create(m_engine, QStringLiteral("qrc:/Vesk/Menubar/qml/StatusPanelWindow.qml"),
                               {{QStringLiteral("panel"), QVariant::fromValue(&m_panel)}},
                               Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Nothing is stored on failure, so the next call tries again.
    if (!window)
        return nullptr;
    m_window.reset(window);
    connect(window, &QWindow::widthChanged, this, [this] { emit resized(size()); });
    connect(window, &QWindow::heightChanged, this, [this] { emit resized(size()); });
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
        // Placed before it is shown, so that it does not first appear at its old position.
        panel->setPosition(topLeft.toPoint());
        panel->show();
        panel->raise();
    }
}

void StatusPanelWindow::moveTo(QPointF topLeft)
{
    if (m_window)
        m_window->setPosition(topLeft.toPoint());
}

void StatusPanelWindow::hide()
{
    if (m_window)
        m_window->hide();
}

#include "moc_StatusPanelWindow.cpp"
