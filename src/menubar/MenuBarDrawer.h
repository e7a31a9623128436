#pragma once

#include "menubar/MenuBarItems.h"

#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <memory>

class PointerSource;
class QQuickWindow;

// The drawer: a small floating window under the arrow that lists the
// tucked-away icons as buttons, and a button for the icons page. It never
// takes the keyboard; a press anywhere outside it closes it. Shown once the
// tray was read again, and only when no hide came in the meantime; it fades
// in over 0.12 s. Main thread.
class MenuBarDrawer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the icon manager")
    // The tucked-away icons: { id, name, help (its tooltip), image, monochrome }.
    Q_PROPERTY(QVariantList icons READ icons NOTIFY iconsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    MenuBarDrawer(MenuBarItems &items, PointerSource *pointer, QObject *parent = nullptr);
    ~MenuBarDrawer() override;

    // Shows the drawer hanging from an arrow clicked at `anchor`.
    void show(QPoint anchor);
    void hide();
    // A show is under way or done (an anchor is set).
    bool isShowing() const { return m_anchor.has_value(); }
    // The window is on screen.
    bool isVisible() const;
    // Whether a press outside is being listened for.
    bool listening() const { return bool(m_clickMonitor); }

    // The top-left corner of a drawer of `size` for an arrow clicked at
    // `anchor`: its right edge 12 points right of the click, 4 points below
    // the arrow (above it for a tray at the bottom), at least 6 points
    // inside the screen's sides.
    static QPointF origin(QPoint anchor, QSizeF size, const QRectF &screen);

    QVariantList icons() const;
    bool loading() const;

    // The buttons: one icon (hides first, then opens it), the icons page.
    Q_INVOKABLE void openIcon(int id);
    Q_INVOKABLE void arrange();

    QQuickWindow *window() const { return m_window.get(); }

signals:
    void iconsChanged();
    void loadingChanged();
    // An icon's button was chosen; `point` is where the drawer hung.
    void iconRequested(const MenuBarIcon &icon, QPoint point);

private:
    QQuickWindow *makeWindow();
    void layout();
    void outsidePress();

    MenuBarItems &m_items;
    PointerSource *m_pointer;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QMetaObject::Connection m_clickMonitor;
    std::optional<QPoint> m_anchor;
    // Counts the shows, so a refresh that ends after a later show or a hide
    // does not bring the window up for an older one.
    quint64 m_request = 0;
};
