/*
 * Grabs the whole X screen as one image, lays it frozen over all monitors in a selection window,
 * and saves the rectangle dragged there as a PNG. The window owns the image, the callback and a
 * time limit; mouse events move two corner points, from which both the painting and the saving
 * derive the rectangle. Release, Esc and the time limit end in finish(), which gives input back,
 * answers and deletes the window. The grab must come before the window is shown, or the window
 * would be in the picture.
 */
#include "platform/capture/X11RegionCapture.h"

#include "platform/windows/X11Connection.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <memory>

namespace platform {

QImage grabX11Screen(const QString &display)
{
    const X11Connection x = connectToX11(display);
    if (!x.connection)
        return {};
    QImage image;
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(x.connection, x.root);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(x.connection, geometryCookie, nullptr);
    // Only depths read below as four bytes per pixel are taken; for others the result stays null,
    // which capture() reports as refused.
    if (geometry && (geometry->depth == 24 || geometry->depth == 32)) {
        const uint16_t width = geometry->width;
        const uint16_t height = geometry->height;
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            x.connection, xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root, 0, 0, width, height, ~0u),
            nullptr);
        if (reply) {
            const int length = xcb_get_image_data_length(reply);
            // Guards the view below against reading past the reply: 1920 x 1080 needs 8,294,400
            // bytes.
            if (length >= int(width) * height * 4) {
                const QImage view(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32);
                // The view only points into the reply's memory, so a deep copy is needed before
                // the reply is freed.
                image = view.copy();
            }
            std::free(reply);
        }
    }
    std::free(geometry);
    xcb_disconnect(x.connection);
    return image;
}

bool writeCapturePng(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    writer.setCompression(1);
    return writer.write(image);
}

// The frozen screen under a dimming veil; the dragged rectangle shows clear
// with a white edge.
class RegionSelectionWindow final : public QRasterWindow
{
public:
    RegionSelectionWindow(QImage frozen, QString path, RegionCapture::Done done)
        : m_frozen(std::move(frozen))
        , m_path(std::move(path))
        , m_done(std::move(done))
    {
        // Bypassing the window manager lets the window span all monitors unmanaged, but also means
        // nobody hands it the keyboard: grabInput() has to take it.
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
        setCursor(Qt::CrossCursor);
        setTitle(QStringLiteral("Vesk capture selection"));
        m_timeout.setSingleShot(true);
        m_timeout.setInterval(RegionCapture::timeoutSeconds * 1000);
        QObject::connect(&m_timeout, &QTimer::timeout, this, [this] { finish(RegionCaptureOutcome::timedOut); });
        m_timeout.start();
    }

    // Call after show(): X11 grants a grab only to a window that is viewable.
    void grabInput()
    {
        requestActivate();
        setKeyboardGrabEnabled(true);
        setMouseGrabEnabled(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF all(QPointF(0, 0), QSizeF(size()));
        painter.drawImage(all, m_frozen);
        const QRectF chosen = selection();
        QPainterPath veil;
        veil.addRect(all);
        if (!chosen.isEmpty()) {
            QPainterPath hole;
            hole.addRect(chosen);
            veil = veil.subtracted(hole);
        }
        painter.fillPath(veil, QColor(0, 0, 0, 90));
        if (!chosen.isEmpty()) {
            painter.setPen(QPen(Qt::white, 1));
            // Half a point outwards puts the edge just outside the selection: for a left side at
            // 100 the line covers 99 to 100, and the chosen pixels stay uncovered.
            painter.drawRect(chosen.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            finish(RegionCaptureOutcome::none);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Both corners start at the press, so the rectangle of an earlier try disappears.
        m_anchor = m_end = event->position();
        m_dragging = true;
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_dragging)
            return;
        m_end = event->position();
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        m_end = event->position();
        const QRectF chosen = selection();
        // Either side under 2 points counts as a click, so 40 x 1 is dropped too; the window stays
        // open and the time limit keeps running.
        if (chosen.width() < 2 || chosen.height() < 2) {
            update();
            return; // a click: choose again
        }
        finish(save(chosen) ? RegionCaptureOutcome::file : RegionCaptureOutcome::none);
    }

private:
    // Works for a drag in any direction: from (300, 200) to (100, 50) gives x 100, y 50, 200 wide
    // and 150 high. The part outside the window is cut off.
    QRectF selection() const { return QRectF(m_anchor, m_end).normalized().intersected(QRectF(QPointF(), size())); }

    bool save(const QRectF &chosen) const
    {
        // Window points to the frozen image's pixels.
        const double sx = double(m_frozen.width()) / std::max(1, width());
        const double sy = double(m_frozen.height()) / std::max(1, height());
        // Rounds outwards to whole pixels, so partly covered ones are included: at a scale of 1.5,
        // x 11 and width 5 become 16.5 to 24, saved as the 8 pixels from 16. Rounding may step
        // over the image's border, hence the final intersection.
        const QRect pixels = QRectF(chosen.x() * sx, chosen.y() * sy, chosen.width() * sx, chosen.height() * sy)
                                 .toAlignedRect()
                                 .intersected(m_frozen.rect());
        return !pixels.isEmpty() && writeCapturePng(m_frozen.copy(pixels), m_path);
    }

    // Grabs are released and the window hidden before the callback runs, so the user has the
    // desktop back whatever the callback does. Clearing m_done makes any later call a no-op.
    void finish(RegionCaptureOutcome outcome)
    {
        if (!m_done)
            return;
        m_timeout.stop();
        setMouseGrabEnabled(false);
        setKeyboardGrabEnabled(false);
        hide();
        RegionCapture::Done done = std::move(m_done);
        m_done = nullptr;
        deleteLater();
        done(outcome);
    }

    QImage m_frozen;
    QString m_path;
    RegionCapture::Done m_done;
    QTimer m_timeout;
    QPointF m_anchor;
    QPointF m_end;
    bool m_dragging = false;
};

X11RegionCapture::X11RegionCapture(QString display)
    : m_display(std::move(display))
{
}

X11RegionCapture::~X11RegionCapture()
{
    // Ends a selection still open without going through finish(), so its callback is not run.
    delete m_window.data();
}

void X11RegionCapture::capture(const QString &path, Done done)
{
    QImage frozen = grabX11Screen(m_display);
    if (frozen.isNull()) {
        // Runs before capture() returns, unlike the answers from the window.
        done(RegionCaptureOutcome::refused);
        return;
    }
    auto *window = new RegionSelectionWindow(std::move(frozen), path, std::move(done));
    m_window = window;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans all monitors, as the grabbed root window does, so the frozen
    // picture lines up with the screen beneath.
    window->setGeometry(screen ? screen->virtualGeometry() : QRect(QPoint(), window->size()));
    window->show();
    window->raise();
    window->grabInput();
}

std::unique_ptr<RegionCapture> RegionCapture::makeDefault()
{
    // Qt's platform plugin decides, not whether an X server can be reached: a program running on
    // the Wayland plugin uses the portal even where Xwayland is present.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11RegionCapture>();
    return std::make_unique<PortalRegionCapture>();
}

} // namespace platform
