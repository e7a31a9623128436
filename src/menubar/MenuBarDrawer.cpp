/*
 * Shows the collapsed icons in one reusable window placed beside the clicked arrow. show() stores
 * the anchor, starts listening for presses and asks for a fresh icon list; the window comes up in
 * the callback of that refresh. The anchor marks the drawer as open: hide() clears it, which also
 * cancels a show still waiting. Icon changes are passed on from the item list, and a change of
 * width places the window again.
 */
#include "menubar/MenuBarDrawer.h"

#include "design/Files.h"
#include "foundation/StatusPanelLink.h"
#include "menubar/MenuBarWindows.h"
#include "platform/windows/NotchSurface.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
constexpr double sideMargin = 6;
constexpr double drop = 4;
// Half a tray icon: the drawer's right edge lines up with the arrow's.
constexpr double arrowHalf = 12;
} // namespace

MenuBarDrawer::MenuBarDrawer(MenuBarItems &items, PointerSource *pointer, QObject *parent)
    : QObject(parent)
    , m_items(items)
    , m_pointer(pointer)
{
    connect(&m_items, &MenuBarItems::iconsChanged, this, &MenuBarDrawer::iconsChanged);
    connect(&m_items, &MenuBarItems::loadingChanged, this, &MenuBarDrawer::loadingChanged);
}

MenuBarDrawer::~MenuBarDrawer()
{
    hide();
}

// On a 1920 × 1080 screen, a 200 × 100 drawer for a click at (1000, 10) goes to (812, 26). For a
// click at (1000, 1060), in the lower half, y becomes 1060 − 12 − 4 − 100 = 944.
QPointF MenuBarDrawer::origin(QPoint anchor, QSizeF size, const QRectF &screen)
{
    double x = anchor.x() + arrowHalf - size.width();
    double y = anchor.y() + arrowHalf + drop;
    if (screen.isValid()) {
        if (anchor.y() > screen.center().y())
            y = anchor.y() - arrowHalf - drop - size.height();
        x = std::max(x, screen.left() + sideMargin);
        // The right side is checked last, so a drawer too wide for the screen keeps its right
        // margin and runs over on the left.
        x = std::min(x, screen.right() - size.width() - sideMargin);
    }
    return {std::round(x), std::round(y)};
}

void MenuBarDrawer::show(QPoint anchor)
{
    m_anchor = anchor;
    const quint64 request = ++m_request;
    // A second show before the first one's window came up: its listener
    // goes first, so only one is ever installed.
    disconnect(m_clickMonitor);
    if (m_pointer) {
        m_clickMonitor = connect(m_pointer, &PointerSource::pressed, this, &MenuBarDrawer::outsidePress);
        m_pointer->setWatching(true);
    }
    m_items.refresh(true, [this, request] {
        // A later show has raised the count, and a hide has cleared the anchor; either way this
        // answer is out of date.
        if (request != m_request || !m_anchor)
            return;
        QQuickWindow *window = makeWindow();
        if (!window)
            return;
        // Placed before it is shown, so it does not appear first where it last hung.
        layout();
        window->show();
        window->raise();
        // Called by name, so the window's QML must keep a function called fadeIn.
        QMetaObject::invokeMethod(window, "fadeIn");
    });
}

void MenuBarDrawer::hide()
{
    disconnect(m_clickMonitor);
    m_clickMonitor = {};
    // Only an open drawer ends the watching, so a repeated hide() does not switch it off again.
    // The anchor must still be set here, which is why it is cleared afterwards.
    if (m_pointer && m_anchor)
        m_pointer->setWatching(false);
    m_anchor.reset();
    if (m_window)
        m_window->hide();
}

bool MenuBarDrawer::isVisible() const
{
    return m_window && m_window->isVisible();
}

void MenuBarDrawer::outsidePress()
{
    // While the window is not up yet, a press anywhere counts as outside and cancels the waiting
    // show.
    if (!m_window || !m_window->isVisible() || !m_window->geometry().contains(m_pointer->position().toPoint()))
        hide();
}

QVariantList MenuBarDrawer::icons() const
{
    QVariantList list;
    for (const MenuBarIcon &icon : m_items.iconsInSection(MenuBarSection::collapsed)) {
        list.append(QVariantMap{{QStringLiteral("id"), int(icon.windowID)},
                                {QStringLiteral("name"), icon.name},
                                {QStringLiteral("help"), Files::asWritten(icon.name)},
                                {QStringLiteral("image"), icon.pictureUrl},
                                {QStringLiteral("monochrome"), icon.monochrome}});
    }
    return list;
}

bool MenuBarDrawer::loading() const
{
    return m_items.loading();
}

void MenuBarDrawer::openIcon(int id)
{
    // Copied first, because hide() clears the anchor. The drawer closes even if the icon has gone
    // since, and then no request is sent.
    const QPoint point = m_anchor.value_or(QPoint());
    hide();
    if (const std::optional<MenuBarIcon> icon = m_items.icon(quint32(id)))
        emit iconRequested(*icon, point);
}

void MenuBarDrawer::arrange()
{
    hide();
    StatusPanelLink::shared().showMainWindow();
    StatusPanelLink::shared().navigate(QStringLiteral("menuBarIcons"));
}

QQuickWindow *MenuBarDrawer::makeWindow()
{
    // The window is made once and reused, so the width connection below is also made only once.
    if (m_window)
        return m_window.get();
    QQuickWindow *window = MenuBarWindows::create(m_engine, QStringLiteral("qrc:/Vesk/Menubar/qml/DrawerWindow.qml"),
                                                  {{QStringLiteral("drawer"), QVariant::fromValue(this)}},
                                                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                      | Qt::WindowDoesNotAcceptFocus);
    if (!window)
        return nullptr;
    // The content grows as pictures arrive: placed again each time.
    connect(window, &QWindow::widthChanged, this, &MenuBarDrawer::layout);
    m_window.reset(window);
    return window;
}

void MenuBarDrawer::layout()
{
    // The width can also change while the drawer is hidden, when there is no anchor to hang from.
    if (!m_window || !m_anchor)
        return;
    // A click point on no screen falls back to the primary one. With no screen at all the empty
    // area makes origin() skip the margins.
    const QScreen *screen = QGuiApplication::screenAt(*m_anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRectF area = screen ? QRectF(screen->geometry()) : QRectF();
    m_window->setPosition(origin(*m_anchor, QSizeF(m_window->size()), area).toPoint());
}

#include "moc_MenuBarDrawer.cpp"
