#pragma once

#include "widgets/DesktopWidgetConfig.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <optional>

// Where the widget panels live: the screen they are placed on and the panels
// themselves, one per widget id. Points with y growing upward throughout;
// the host converts at the window's edge.
class WidgetDesktop : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget screen's visible frame; none without a screen.
    virtual std::optional<QRectF> visibleFrame() const = 0;
    // The primary screen's height, to turn the window manager's top-left
    // coordinates into these.
    virtual double primaryHeight() const = 0;
    // Whether the primary pointer button is held down now.
    virtual bool buttonPressed() const = 0;

    // Shows a panel for `config` at its origin (replacing one of that id).
    virtual void open(const DesktopWidgetConfig &config) = 0;
    virtual void close(const QUuid &id) = 0;
    // The panel's lower-left corner; none when that widget has no panel.
    virtual std::optional<QPointF> origin(const QUuid &id) const = 0;
    // Moves the panel, gliding there when `animated`.
    virtual void moveTo(const QUuid &id, const QPointF &origin, bool animated) = 0;

signals:
    // A panel moved, whatever moved it.
    void moved(const QUuid &id);
    // The entries of a panel's menu: the gallery for that widget (a null id:
    // for a new one), one of its two buttons set to an action, arranging
    // every widget, removing that one.
    void galleryRequested(const QUuid &id);
    void buttonChosen(const QUuid &id, int slot, NotchAction::Action action);
    void arrangeRequested();
    void removeRequested(const QUuid &id);
};
