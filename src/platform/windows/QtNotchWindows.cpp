#include "platform/windows/QtNotchWindows.h"

#include "platform/windows/Compositing.h"
#include "platform/windows/NotchDrops.h"
#include "platform/windows/X11Connection.h"

#include <QBackingStore>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QRegion>
#include <QScreen>
#include <QSet>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    return platform::internAtom(connection, name);
}

void sendToRoot(const platform::X11Connection &x11, xcb_window_t window, xcb_atom_t type,
                std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    int i = 0;
    for (uint32_t value : data)
        message.data.data32[i++] = value;
    xcb_send_event(x11.connection, 0, x11.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

// Asks the window manager to show `window` on every desktop, above the
// others, and to leave it out of the taskbar and the pager. Where the
// desktop is not X11 nothing is asked.
void keepOnEveryDesktop(QWindow &window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const platform::X11Connection x11 = platform::connectToX11(QString());
    if (!x11.connection)
        return;
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_atom_t state = atom(x11.connection, "_NET_WM_STATE");
    const xcb_atom_t desktop = atom(x11.connection, "_NET_WM_DESKTOP");
    const xcb_atom_t flags[] = {
        atom(x11.connection, "_NET_WM_STATE_SKIP_TASKBAR"), atom(x11.connection, "_NET_WM_STATE_SKIP_PAGER"),
        atom(x11.connection, "_NET_WM_STATE_STICKY"), atom(x11.connection, "_NET_WM_STATE_ABOVE")};
    // Before the window is mapped the manager reads these properties ...
    xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 4, flags);
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(x11.connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_flush(x11.connection);
    window.show();
    // ... once it is mapped it takes requests.
    for (xcb_atom_t flag : flags)
        sendToRoot(x11, id, state, {1, flag, 0, 1});
    sendToRoot(x11, id, desktop, {all, 1});
    xcb_flush(x11.connection);
    xcb_disconnect(x11.connection);
}

} // namespace

// One of the notch's windows: clear, and reporting the pointer and file drags.
template<typename Base>
class NotchSurfaceWindow : public Base
{
public:
    NotchSurfaceWindow(QtNotchWindows &layer, bool hotZone)
        : m_layer(layer)
        , m_hotZone(hotZone)
    {
        Base::setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus
                       | Qt::NoDropShadowWindowHint);
        // A window with an alpha channel is clear only where a compositing
        // manager blends it; without one the X server paints its whole frame
        // (black where nothing is drawn) whatever its shape, so the window
        // is then opaque and cut to what it shows instead.
        if (platform::compositingActive()) {
            QSurfaceFormat format;
            format.setAlphaBufferSize(8);
            Base::setFormat(format);
        }
        Base::setTitle(hotZone ? QStringLiteral("Vesk notch hot zone") : QStringLiteral("Vesk notch"));
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
            if (m_hotZone)
                emit m_layer.hoverEntered();
            break;
        case QEvent::Leave:
            if (m_hotZone)
                emit m_layer.hoverLeft();
            break;
        case QEvent::MouseMove:
            if (m_hotZone)
                emit m_layer.hoverMoved();
            break;
        case QEvent::MouseButtonPress:
            if (m_hotZone)
                emit m_layer.hotZoneClicked();
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (acceptsFileDrag(drag->mimeData(), drag->possibleActions())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                emit m_layer.fileDragEntered();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = readFileURLs(drop->mimeData());
            if (!drop->possibleActions().testFlag(Qt::CopyAction) || urls.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            emit m_layer.filesDropped(urls);
            return true;
        }
        default:
            break;
        }
        return Base::event(event);
    }

private:
    QtNotchWindows &m_layer;
    bool m_hotZone;
};

// The hot zone: a clear raster window.
class NotchHotZoneWindow : public NotchSurfaceWindow<QRasterWindow>
{
public:
    explicit NotchHotZoneWindow(QtNotchWindows &layer)
        : NotchSurfaceWindow(layer, true)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
    }
};

// The panel: a clear Qt Quick scene the notch's views are put into.
class NotchPanelWindow : public NotchSurfaceWindow<QQuickWindow>
{
public:
    explicit NotchPanelWindow(QtNotchWindows &layer)
        : NotchSurfaceWindow(layer, false)
        , m_hideWhenEmpty(!platform::compositingActive())
    {
        // A clear colour asks for an alpha channel (see the base class).
        setColor(m_hideWhenEmpty ? QColor(Qt::black) : QColor(Qt::transparent));
        // Before each frame: the window keeps only what its views draw.
        connect(this, &QQuickWindow::afterAnimating, this, [this] { followShape(); });
        // A hidden window draws no frames: the parts it shows tell it when
        // they appear.
        connect(contentItem(), &QQuickItem::childrenChanged, this, [this] {
            watchParts();
            followShape();
        });
        followShape();
    }

    // The scene's items go with the base class, after this part of the
    // window: what they announce then must no longer reach it.
    ~NotchPanelWindow() override
    {
        disconnect(contentItem(), nullptr, this, nullptr);
        for (QQuickItem *item : std::as_const(m_watched))
            disconnect(item, nullptr, this, nullptr);
        disconnect(this, nullptr, this, nullptr);
    }

    // Open, the panel keeps its whole frame (it takes input there).
    void setOpen(bool open)
    {
        m_open = open;
        followShape();
    }

    // Shows the panel above the others, unless it has nothing to show.
    void present()
    {
        m_presented = true;
        // The window exists even while it is not mapped.
        create();
        followShape();
        if (isVisible())
            raise();
    }

private:
    static constexpr const char *kParts[] = {"notchFrame", "notchPeek", "notchCleaning"};

    // The scene's item of that name: the views are the content item's
    // children in the scene, not its QObject children.
    QQuickItem *part(const char *name) const
    {
        QList<QQuickItem *> items = contentItem()->childItems();
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (item->objectName() == QLatin1String(name))
                return item;
            items += item->childItems();
        }
        return nullptr;
    }

    // What the scene's overlay shows now (the overlay is a child of the
    // content item, made with the first popup).
    QList<const QQuickItem *> openPopups() const
    {
        QList<const QQuickItem *> popups;
        for (const QQuickItem *child : contentItem()->childItems()) {
            if (!child->inherits("QQuickOverlay") || !child->isVisible())
                continue;
            for (const QQuickItem *popup : child->childItems()) {
                if (popup->isVisible() && popup->opacity() > 0 && popup->width() > 0 && popup->height() > 0)
                    popups << popup;
            }
        }
        return popups;
    }

    void watchParts()
    {
        for (const char *name : kParts) {
            QQuickItem *item = part(name);
            if (!item || m_watched.contains(item))
                continue;
            m_watched.insert(item);
            const auto follow = [this] { followShape(); };
            connect(item, &QQuickItem::visibleChanged, this, follow);
            connect(item, &QQuickItem::opacityChanged, this, follow);
            connect(item, &QQuickItem::widthChanged, this, follow);
            connect(item, &QQuickItem::heightChanged, this, follow);
            connect(item, &QObject::destroyed, this, [this, item] { m_watched.remove(item); });
        }
    }

    // Maps the window once the layer presented it.
    void showNow()
    {
        if (m_presented && !isVisible()) {
            keepOnEveryDesktop(*this);
            show();
            raise();
        }
    }

    // Without a compositing manager the clear part of a window shows black,
    // so the window is cut to what its views draw: the notch's shape, open
    // or closed, and its collapsed activities; while it shows none of them
    // it is not mapped at all (a window manager's frame would still paint
    // its whole size). With a compositor the open panel keeps its whole
    // frame and the closed one is cut to one pixel at the top. The cut also
    // keeps input to what is drawn.
    void followShape()
    {
        if (m_open && !m_hideWhenEmpty) {
            unmask();
            showNow();
            return;
        }
        QRegion shown;
        for (const char *name : kParts) {
            const QQuickItem *item = part(name);
            if (!item || !item->isVisible() || item->opacity() <= 0 || item->width() <= 0 || item->height() <= 0)
                continue;
            shown += item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        }
        // The views' menus and tool tips open in the scene's overlay and may
        // reach past the notch's shape (a menu below a chip): they are drawn
        // too, and take their clicks.
        for (const QQuickItem *popup : openPopups())
            shown += popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height())).toAlignedRect();
        if (shown.isEmpty()) {
            if (m_open) {
                // Nothing drawn yet: the whole frame.
                unmask();
                showNow();
                return;
            }
            if (m_hideWhenEmpty) {
                if (isVisible())
                    hide();
                return;
            }
            shown = QRegion(width() / 2, 0, 1, 1);
        }
        if (!m_masked || shown != m_shown) {
            m_masked = true;
            m_shown = shown;
            setMask(shown);
        }
        showNow();
    }

    void unmask()
    {
        if (m_masked) {
            m_masked = false;
            setMask(QRegion());
        }
    }

    const bool m_hideWhenEmpty;
    QSet<QQuickItem *> m_watched;
    QRegion m_shown;
    bool m_masked = false;
    bool m_open = false;
    bool m_presented = false;
};

QtNotchWindows::QtNotchWindows(QObject *parent)
    : NotchWindowLayer(parent)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &NotchWindowLayer::screensChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &NotchWindowLayer::screensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &NotchWindowLayer::screensChanged);
}

QtNotchWindows::~QtNotchWindows() = default;

QList<ScreenInfo> QtNotchWindows::screens() const
{
    QList<ScreenInfo> list;
    QScreen *primary = QGuiApplication::primaryScreen();
    const auto add = [&list](const QScreen *screen) {
        ScreenInfo info;
        info.frame = QRectF(screen->geometry());
        info.available = QRectF(screen->availableGeometry());
        list.append(info);
    };
    if (primary)
        add(primary);
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            add(screen);
    }
    return list;
}

void QtNotchWindows::open(QObject *)
{
    if (isOpen())
        return;
    m_panel = std::make_unique<NotchPanelWindow>(*this);
    m_panel->setFlag(Qt::WindowTransparentForInput, true);
    m_hotZone = std::make_unique<NotchHotZoneWindow>(*this);
    for (QScreen *screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::geometryChanged, this, &NotchWindowLayer::screensChanged, Qt::UniqueConnection);
        connect(screen, &QScreen::availableGeometryChanged, this, &NotchWindowLayer::screensChanged,
                Qt::UniqueConnection);
    }
}

void QtNotchWindows::close()
{
    m_panel.reset();
    m_hotZone.reset();
}

bool QtNotchWindows::isOpen() const
{
    return bool(m_panel);
}

void QtNotchWindows::placePanel(const QRectF &frame)
{
    if (m_panel)
        m_panel->setGeometry(frame.toAlignedRect());
}

void QtNotchWindows::placeHotZone(const QRectF &frame)
{
    if (m_hotZone)
        m_hotZone->setGeometry(frame.toAlignedRect());
}

QRectF QtNotchWindows::panelFrame() const
{
    return m_panel ? QRectF(m_panel->geometry()) : QRectF();
}

QRectF QtNotchWindows::hotZoneFrame() const
{
    return m_hotZone ? QRectF(m_hotZone->geometry()) : QRectF();
}

void QtNotchWindows::setPanelTakesInput(bool takes)
{
    if (!m_panel)
        return;
    m_panel->setFlag(Qt::WindowTransparentForInput, !takes);
    m_panel->setOpen(takes);
}

void QtNotchWindows::raise()
{
    // The hot zone stays above the panel.
    if (m_panel)
        m_panel->present();
    if (QWindow *window = m_hotZone.get()) {
        if (!window->isVisible())
            keepOnEveryDesktop(*window);
        window->show();
        window->raise();
    }
}

QQuickWindow *QtNotchWindows::panelScene() const
{
    return m_panel.get();
}

#include "moc_QtNotchWindows.cpp"
