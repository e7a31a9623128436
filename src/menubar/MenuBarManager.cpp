#include "menubar/MenuBarManager.h"

#include "design/SymbolImage.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "foundation/StatusPanelLink.h"
#include "menubar/MenuBarDrawer.h"
#include "menubar/MenuBarIconSettings.h"
#include "menubar/MenuBarItems.h"
#include "platform/statusitem/StatusNotifierItem.h"
#include "platform/windows/NotchSurface.h"
#include "platform/windows/NotchWindows.h"

#include <QPainter>

namespace {

// The tray's usual dark panel shows the pictures light (as the status item's).
const QColor trayInk(242, 242, 242);
constexpr double arrowPoints = 18;

// The program's manager once it was asked for.
MenuBarManager *made = nullptr;

} // namespace

MenuBarManager &MenuBarManager::shared()
{
    // The arrow is on a session connection of its own, at the usual item
    // path, and announced by a name of its own. Beside the status item on
    // the program's connection it would be announced by its object path
    // instead: a tray's watcher forgets an item only when its bus name goes,
    // so the arrow stayed listed (and drawn, answering nothing) after the
    // manager stopped, and a watcher that keeps only the connection's name
    // listed it as a second Pemmo status item.
    if (!made)
        made = new MenuBarManager(
            MenuBarItems::shared(),
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("VeskMenuBarToggle")),
            makePointerSource());
    return *made;
}

MenuBarManager::MenuBarManager(MenuBarItems &items, QDBusConnection bus, PointerSource *pointer, QObject *parent)
    : QObject(parent)
    , m_items(items)
    , m_bus(std::move(bus))
    , m_drawer(std::make_unique<MenuBarDrawer>(items, pointer))
    , m_auto(new ClockTimer(this))
{
    connect(m_auto, &ClockTimer::timeout, this, [this] {
        // A move running now keeps the bar as it is; no new wait either.
        if (m_items.moving())
            return;
        apply(true, true);
    });
    connect(m_drawer.get(), &MenuBarDrawer::iconRequested, this,
            [this](const MenuBarIcon &icon, QPoint point) { m_items.click(icon, point); });
    // The arrow lives on across a change of language; its words are told again.
    CoreSettings::language.onChanged(this, [this] { updateToolTip(); });
}

void MenuBarManager::updateToolTip()
{
    if (!m_arrow)
        return;
    m_arrow->setToolTip(
        QStringLiteral("Pemmo"),
        Lang::pick(QString::fromUtf8("点击打开收纳的图标，⌥ 点击连隐藏的也显示，右键打开设置"),
                   QString::fromUtf8(
                       "Click for tucked-away icons, ⌥-click to also show hidden ones, right-click for settings")));
}

MenuBarManager::~MenuBarManager()
{
    stop();
}

void MenuBarManager::start()
{
    if (m_arrow || !MenuBarIconSettings::menuBarManagerEnabled.get())
        return;
    const bool firstStart = !MenuBarIconSettings::menuBarIconOrder.stored().has_value();
    m_arrow = std::make_unique<platform::StatusNotifierItem>(QStringLiteral("VeskMenuBarToggle"), m_bus);
    m_arrow->setTitle(QStringLiteral("Pemmo"));
    updateToolTip();
    connect(m_arrow.get(), &platform::StatusNotifierItem::activated, this, &MenuBarManager::handleArrowClick);
    connect(m_arrow.get(), &platform::StatusNotifierItem::secondaryActivated, this, &MenuBarManager::handleRevealClick);
    connect(m_arrow.get(), &platform::StatusNotifierItem::contextMenuRequested, this, &MenuBarManager::openIconsPage);
    m_arrow->registerItem();
    emit activeChanged();
    if (firstStart) {
        // The order starts with everything shown, so that nothing seems gone.
        MenuBarIconSettings::menuBarIconOrder.set({});
        setHiddenRevealed(true);
    } else {
        apply(true, true);
    }
    updateArrow();
}

void MenuBarManager::stop()
{
    m_auto->stop();
    m_drawer->hide();
    if (m_arrow) {
        m_arrow.reset();
        emit activeChanged();
    }
    setState(false, false);
}

void MenuBarManager::setState(bool collapsed, bool revealed)
{
    if (collapsed == m_collapsed && revealed == m_hiddenRevealed)
        return;
    m_collapsed = collapsed;
    m_hiddenRevealed = revealed;
    emit stateChanged();
}

void MenuBarManager::apply(bool collapsed, bool scheduleAuto)
{
    if (!m_arrow)
        return;
    setState(collapsed, collapsed ? false : m_hiddenRevealed);
    updateArrow();
    m_auto->stop();
    if (!collapsed && scheduleAuto)
        scheduleAutoCollapse();
}

void MenuBarManager::setHiddenRevealed(bool revealed)
{
    if (!m_arrow)
        return;
    setState(revealed ? false : m_collapsed, revealed);
    updateArrow();
}

bool MenuBarManager::drawerAvailable()
{
    return MenuBarIconSettings::menuBarRevealDrawer.get();
}

void MenuBarManager::scheduleAutoCollapse()
{
    const int delay = MenuBarIconSettings::menuBarAutoCollapse.get();
    if (delay <= 0)
        return;
    m_auto->start(delay * 1000);
}

void MenuBarManager::handleArrowClick(QPoint point)
{
    if (!drawerAvailable() || !m_collapsed) {
        if (m_hiddenRevealed)
            setHiddenRevealed(false);
        apply(!m_collapsed, true);
        return;
    }
    if (m_drawer->isShowing())
        m_drawer->hide();
    else
        m_drawer->show(point);
}

void MenuBarManager::handleRevealClick()
{
    const bool revealed = m_hiddenRevealed;
    m_drawer->hide();
    setHiddenRevealed(!revealed);
    apply(revealed, true);
}

void MenuBarManager::openIconsPage()
{
    StatusPanelLink::shared().showMainWindow();
    StatusPanelLink::shared().navigate(QStringLiteral("menuBarIcons"));
}

QImage MenuBarManager::arrowImage(bool collapsed, qreal scale)
{
    const int side = qRound(arrowPoints * scale);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolImage::paintSymbol(
        &painter, collapsed ? QStringLiteral("chevron.compact.left") : QStringLiteral("chevron.compact.right"), trayInk,
        QRectF(side * 0.2, side * 0.15, side * 0.6, side * 0.7));
    return image;
}

void MenuBarManager::updateArrow()
{
    if (!m_arrow)
        return;
    m_arrow->setIcons({arrowImage(m_collapsed, 1), arrowImage(m_collapsed, 2)});
}

void MenuBarManagerService::start()
{
    // Switched off: the manager (and its pointer watch) is not even made.
    if (MenuBarIconSettings::menuBarManagerEnabled.get())
        MenuBarManager::shared().start();
}

void MenuBarManagerService::stop()
{
    // Never made: nothing to remove.
    if (made)
        made->stop();
}

#include "moc_MenuBarManager.cpp"
