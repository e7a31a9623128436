#pragma once

#include "widgets/WidgetDesktop.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <memory>

class QQmlEngine;
class QQuickWindow;
class QVariantAnimation;
class WidgetPanel;

// The widget panels as frameless Qt Quick windows kept below every other
// window, on all workspaces, out of the task bar and the pager, never
// focused. Qt places windows from the top left of the primary screen with y
// growing downward; the widgets' y grows upward, and the two meet only here.
class QuickWidgetDesktop final : public WidgetDesktop
{
    Q_OBJECT
public:
    explicit QuickWidgetDesktop(QObject *parent = nullptr);
    ~QuickWidgetDesktop() override;

    std::optional<QRectF> visibleFrame() const override;
    double primaryHeight() const override;
    bool buttonPressed() const override;
    void open(const DesktopWidgetConfig &config) override;
    void close(const QUuid &id) override;
    std::optional<QPointF> origin(const QUuid &id) const override;
    void moveTo(const QUuid &id, const QPointF &origin, bool animated) override;

    // Every panel's look follows these.
    void setLook(bool fullColor, bool dark);
    // A point of the screen (top left, y down) in the widgets' space.
    QPointF fromScreen(const QPointF &point) const;
    // The panel window of a widget, for tests that look at it.
    QQuickWindow *window(const QUuid &id) const;

private:
    struct Panel
    {
        QPointer<QQuickWindow> window;
        WidgetPanel *model = nullptr;
        QVariantAnimation *glide = nullptr;
    };
    QPoint topLeftFor(const QPointF &origin, const QSize &size) const;

    std::unique_ptr<QQmlEngine> m_engine;
    QHash<QUuid, Panel> m_panels;
    QList<QPointer<QQuickWindow>> m_closing;
    bool m_fullColor = false;
    bool m_dark = false;
};
