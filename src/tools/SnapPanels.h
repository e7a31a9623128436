#pragma once

#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QVariantAnimation>
#include <memory>

class QQmlEngine;
class QQuickWindow;
class WindowSnap;

// The two windows of a snap gesture: the wheel under the pointer and the
// translucent preview of the target. Both are frameless, stay on top, take
// no focus and let every click through, so the window being moved keeps the
// focus. The preview glides to a new target in 0.16 s unless motion is
// reduced. Main thread only.
class SnapPanels
{
public:
    static constexpr int kWheelSize = 190;
    static constexpr int kPreviewMs = 160;

    explicit SnapPanels(WindowSnap &snap);
    ~SnapPanels();

    // The wheel centred on `centre` (Qt's coordinates).
    void showWheel(const QPointF &centre);
    bool hasWheel() const { return m_wheel; }
    // Shows the preview on `target`, or moves the one shown there.
    void showPreview(const QRectF &target);
    void hidePreview();
    void hideAll();

    QQuickWindow *wheel() const { return m_wheel; }
    QQuickWindow *preview() const { return m_preview; }
    // Where the preview is headed (its geometry once the glide is over).
    QRect previewTarget() const { return m_previewTarget; }

private:
    QQuickWindow *make(const char *view, const QRect &geometry);
    static void close(QPointer<QQuickWindow> &window);

    WindowSnap &m_snap;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_wheel;
    QPointer<QQuickWindow> m_preview;
    QVariantAnimation m_glide;
    QRect m_previewTarget;
};
