#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <memory>

class MenuBarPanel;
class QQmlEngine;
class QQuickWindow;

// The status panel's window on screen: made on first use with an engine of
// its own, then reused; shown at a point, hidden, never destroyed while the
// item lives.
class StatusPanelWindow : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanelWindow(MenuBarPanel &panel, QObject *parent = nullptr);
    ~StatusPanelWindow() override;

    // The window's size in points; none before it could be made.
    QSizeF size();
    void showAt(QPointF topLeft);
    // Places the shown window anew; nothing while it is not made.
    void moveTo(QPointF topLeft);
    void hide();

signals:
    // The content grew or shrank (the window follows its height).
    void resized(QSizeF size);

private:
    QQuickWindow *window();

    MenuBarPanel &m_panel;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};
