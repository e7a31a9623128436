#pragma once

#include <QObject>
#include <memory>

class NotchController;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The panel's views in the panel window: `NotchView` on the controller's
// state, its pin, collapse and open actions handed to the controller. It
// lives from the notch's start to its stop.
class NotchPanelScene : public QObject
{
    Q_OBJECT
public:
    NotchPanelScene(QQuickWindow &window, NotchController &controller);
    ~NotchPanelScene() override;

    // The view, or null when it could not be made (the reason is logged).
    QQuickItem *view() const { return m_view.get(); }

private slots:
    void togglePin();
    void collapse();
    void expand();

private:
    NotchController &m_controller;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickItem> m_view;
};
