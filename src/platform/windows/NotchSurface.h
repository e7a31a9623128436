#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <optional>

class QQuickWindow;

// One display as the notch sees it, in global coordinates with the origin at
// the top left and y growing downwards. `available` is the part not covered by
// panels and bars. A display with a camera housing reports the housing's
// height as `topSafeInset` and the two strips beside it; displays here report
// none of them.
struct ScreenInfo
{
    QRectF frame;
    QRectF available;
    double topSafeInset = 0;
    std::optional<QRectF> auxiliaryTopLeft;
    std::optional<QRectF> auxiliaryTopRight;

    friend bool operator==(const ScreenInfo &, const ScreenInfo &) = default;
};

// The notch's two windows: the panel that hosts its views and, above it, the
// thin hot zone that senses the pointer and takes dropped files. Both are
// frameless, stay above other windows, take no focus and show on every
// desktop. The layer reports what happens on them; the controller decides.
class NotchWindowLayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The displays in the platform's order, the primary one first.
    virtual QList<ScreenInfo> screens() const = 0;

    // Creates and shows both windows; `state` is given to the panel's views.
    virtual void open(QObject *state) = 0;
    // Removes both windows.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void placePanel(const QRectF &frame) = 0;
    virtual void placeHotZone(const QRectF &frame) = 0;
    virtual QRectF panelFrame() const = 0;
    virtual QRectF hotZoneFrame() const = 0;
    // While closed the panel lets input pass through to what lies below.
    virtual void setPanelTakesInput(bool takes) = 0;
    // Brings both windows to the front again, without taking focus.
    virtual void raise() = 0;
    // The open panel's scene for the views; none while closed or where the
    // panel is not a real window.
    virtual QQuickWindow *panelScene() const { return nullptr; }

signals:
    void hoverEntered();
    void hoverLeft();
    void hoverMoved();
    void hotZoneClicked();
    // A drag that carries files and allows copying entered or moved over a window.
    void fileDragEntered();
    // Files dropped on a window, as the drag carried them.
    void filesDropped(const QList<QUrl> &urls);
    // The displays were added, removed or changed.
    void screensChanged();
    // The machine woke from sleep or the session became active again.
    void systemResumed();
};

// The pointer anywhere on the desktop: its position and left button, read
// when asked, and the presses, releases and keys the notch watches for. Only
// what is switched on is reported; nothing is grabbed.
class PointerSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QPointF position() const = 0;
    virtual bool leftButtonDown() const = 0;

    // While the panel is open: `pressed` for any left or right press,
    // `released` for a left release, `escapePressed` for the Escape key.
    virtual void setWatching(bool on) = 0;
    // While the notch is on: `leftDown`, `released` and `leftDragged`.
    virtual void setDragWatching(bool on) = 0;

    // The drag in progress: a count that changes with every new drag, and
    // whether that drag carries files.
    virtual int dragChangeCount() const = 0;
    virtual bool dragCarriesFiles() const = 0;

signals:
    void pressed();
    void released();
    void escapePressed();
    void leftDown();
    void leftDragged();
};
