/*
 * Shows the snapping wheel and the preview of the target as two transparent QML windows. Each is
 * made when needed by one loader, on an engine created at first use and then shared, and is
 * discarded when hidden. A null window pointer means the panel is not up, and the show methods
 * decide by it. The first preview appears right at its target; later ones glide there unless
 * motion is reduced.
 */
#include "tools/SnapPanels.h"

#include "design/LocalContent.h"
#include "design/MotionPolicy.h"
#include "tools/WindowSnap.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

SnapPanels::SnapPanels(WindowSnap &snap)
    : m_snap(snap)
{
    m_glide.setDuration(kPreviewMs);
    m_glide.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&m_glide, &QVariantAnimation::valueChanged, [this](const QVariant &value) {
        if (m_preview)
            m_preview->setGeometry(value.toRect());
    });
}

SnapPanels::~SnapPanels()
{
    hideAll();
}

QQuickWindow *SnapPanels::make(const char *view, const QRect &geometry)
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        // The static modules put their qmldir files under qrc:/Vesk/...
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*m_engine);
    }
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Tools/qml/") + QLatin1String(view)));
    QObject *object = component.createWithInitialProperties({{QStringLiteral("snap"), QVariant::fromValue(&m_snap)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    // The cast fails both when the component did not load and when its root is not a window;
    // deleting a null object is harmless. The caller's pointer then stays null, so the next show
    // tries again.
    if (!window) {
        qWarning().noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    // Keeps the QML engine's garbage collector from deleting the window; close() ends its life
    // instead.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // A tool tip is left alone by the window manager: it never takes the
    // focus and is not listed among the windows.
    window->setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                     | Qt::WindowDoesNotAcceptFocus);
    // Transparency needs an alpha channel, and the format counts only if it is set before the
    // native window is created, hence before show().
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->setColor(Qt::transparent);
    window->setGeometry(geometry);
    window->show();
    return window;
}

void SnapPanels::close(QPointer<QQuickWindow> &window)
{
    if (!window)
        return;
    // Deletion waits for the event loop, so the window is hidden at once. Clearing the pointer
    // lets the next show make a new one.
    window->hide();
    window->deleteLater();
    window = nullptr;
}

void SnapPanels::showWheel(const QPointF &centre)
{
    // A wheel that is already up stays where it is; a new centre counts only after hideAll().
    if (m_wheel)
        return;
    const QPoint corner = (centre - QPointF(kWheelSize / 2.0, kWheelSize / 2.0)).toPoint();
    m_wheel = make("SnapWheel.qml", QRect(corner, QSize(kWheelSize, kWheelSize)));
}

void SnapPanels::showPreview(const QRectF &target)
{
    m_previewTarget = target.toRect();
    if (m_preview) {
        m_glide.stop();
        if (MotionPolicy::isReduced()) {
            m_preview->setGeometry(m_previewTarget);
            return;
        }
        // Starts from where the preview is now, not from its last target: a glide from x 0 to 800
        // interrupted at 600 goes on from 600 without a jump.
        m_glide.setStartValue(m_preview->geometry());
        m_glide.setEndValue(m_previewTarget);
        m_glide.start();
        return;
    }
    m_preview = make("SnapPreview.qml", m_previewTarget);
    // The wheel stays above the preview: shown again, it is stacked on top
    // (once per gesture, when the first direction is chosen).
    if (m_wheel) {
        m_wheel->hide();
        m_wheel->show();
    }
}

void SnapPanels::hidePreview()
{
    // Stopped first, so that no glide goes on for a window that is being closed.
    m_glide.stop();
    close(m_preview);
    m_previewTarget = QRect();
}

void SnapPanels::hideAll()
{
    hidePreview();
    close(m_wheel);
}
