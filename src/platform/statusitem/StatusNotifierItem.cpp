/*
 * Publishes a tray item as a D-Bus object and keeps the tray's watcher informed of it.
 * StatusNotifierItem holds the title, pictures and tooltip; its ItemAdaptor child answers property
 * reads from them on demand, relays changes as bus signals and hands clicks back as Qt signals.
 * registerItem() claims a service name, exports the object and then announces it, and the
 * announcement is repeated whenever a new watcher appears. The setters also work before
 * registration, since values are read only when asked for.
 */
#include "platform/statusitem/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QtEndian>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");

// One picture as the protocol carries it: width, height and ARGB32 pixels
// in network byte order.
struct IconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using IconPixmapList = QList<IconPixmap>;

// Goes over the bus in field order as (sa(iiay)ss), so reordering the streaming operators changes
// the wire type.
struct ToolTip
{
    QString iconName;
    IconPixmapList icons;
    QString title;
    QString text;
};

// Qt D-Bus also derives the type's signature, here (iiay), from this operator; the reading
// operator must take the fields in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const IconPixmap &icon)
{
    argument.beginStructure();
    argument << icon.width << icon.height << icon.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, IconPixmap &icon)
{
    argument.beginStructure();
    argument >> icon.width >> icon.height >> icon.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &tip)
{
    argument.beginStructure();
    argument << tip.iconName << tip.icons << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &tip)
{
    argument.beginStructure();
    argument >> tip.iconName >> tip.icons >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

// Packs the rows without gaps, four bytes a pixel: a 22x22 picture gives 22 * 22 * 4 = 1936 bytes.
// A null image gives zero sizes and no bytes.
IconPixmap pixmap(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    IconPixmap icon{argb.width(), argb.height(), {}};
    // Widening the width first keeps the product from overflowing int.
    icon.bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto *out = reinterpret_cast<quint32 *>(icon.bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        // The pixel 0x80FF0000 goes out as the bytes 80 FF 00 00 whatever the machine's own byte
        // order.
        for (int x = 0; x < argb.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return icon;
}

} // namespace

// The macro specialises a Qt template and has to stand outside our namespaces, which is why the
// anonymous one is closed and opened again around it.
Q_DECLARE_METATYPE(IconPixmap)
Q_DECLARE_METATYPE(ToolTip)

namespace {

// The org.kde.StatusNotifierItem object on the bus.
class ItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(IconPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(ToolTip ToolTip READ toolTip)
public:
    // Being a child of the item is what lets ExportAdaptors find this object, and it also ties the
    // adaptor's life to the item's.
    explicit ItemAdaptor(platform::StatusNotifierItem *item)
        : QDBusAbstractAdaptor(item)
        , m_item(item)
    {
        // Qt puts an exported adaptor's signals on the bus, so these connections are all it takes
        // to tell the tray that something changed.
        connect(item, &platform::StatusNotifierItem::iconChanged, this, &ItemAdaptor::NewIcon);
        connect(item, &platform::StatusNotifierItem::toolTipChanged, this, &ItemAdaptor::NewToolTip);
        connect(item, &platform::StatusNotifierItem::titleChanged, this, &ItemAdaptor::NewTitle);
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_item->id(); }
    QString title() const { return m_item->title(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // Tells the tray that the item handles a primary click itself, through Activate.
    bool itemIsMenu() const { return false; }
    QString iconName() const { return QString(); }
    IconPixmapList iconPixmap() const
    {
        IconPixmapList list;
        // Converted afresh on each read, so setIcons() has no cache to refresh.
        for (const QImage &image : m_item->icons())
            list << pixmap(image);
        return list;
    }
    ToolTip toolTip() const { return {QString(), {}, m_item->toolTipTitle(), m_item->toolTipText()}; }

public slots:
    // The tray calls these slots by name over the bus, so their names and argument types are part
    // of the protocol.
    void Activate(int x, int y) { emit m_item->activated(QPoint(x, y)); }
    void SecondaryActivate(int x, int y) { emit m_item->secondaryActivated(QPoint(x, y)); }
    void ContextMenu(int x, int y) { emit m_item->contextMenuRequested(QPoint(x, y)); }
    // Accepted and ignored, so a tray that sends scrolling gets no error back.
    void Scroll(int, const QString &) {}

signals:
    void NewIcon();
    void NewToolTip();
    void NewTitle();
    void NewStatus(const QString &status);

private:
    platform::StatusNotifierItem *m_item;
};

} // namespace

namespace platform {

StatusNotifierItem::StatusNotifierItem(const QString &id, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_bus(std::move(bus))
    , m_title(id)
{
    // Runs once per process, before any item can be exported: the bus cannot carry these types
    // until they are registered.
    static const bool registered = [] {
        qDBusRegisterMetaType<IconPixmap>();
        qDBusRegisterMetaType<IconPixmapList>();
        qDBusRegisterMetaType<ToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
    new ItemAdaptor(this);
    static int count = 0;
    // Counts from 1 and is not reused. With the process id it makes the service name unique: the
    // second item of process 4321 ends in -4321-2.
    m_number = ++count;
    m_service =
        QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_number);
}

StatusNotifierItem::~StatusNotifierItem()
{
    unregisterItem();
}

bool StatusNotifierItem::registerItem()
{
    // True here means the item is already published; the watcher may still not have accepted it.
    if (m_wanted)
        return true;
    if (!m_bus.isConnected())
        return false;
    if (!m_bus.registerService(m_service))
        return false;
    // The tray looks for an item named by its service at the usual path. A
    // connection holds one object per path: a further item of this program
    // on the same connection (the icon manager's arrow beside the status
    // item) takes a path of its own and names itself to the watcher by that
    // path, which the watcher pairs with the connection's unique name.
    const bool sharedConnection = m_bus.objectRegisteredAt(itemPath) != nullptr;
    // Item 2 on a shared connection gets /StatusNotifierItem/2 and is announced by that path; an
    // item that finds the usual path free is announced by its service name.
    m_path = sharedConnection ? itemPath + QLatin1Char('/') + QString::number(m_number) : itemPath;
    m_announced = sharedConnection ? m_path : m_service;
    if (!m_bus.registerObject(m_path, this, QDBusConnection::ExportAdaptors)) {
        // Gives the name back, so a later call can start again from the beginning.
        m_bus.unregisterService(m_service);
        return false;
    }
    m_wanted = true;
    // A tray that starts later, or starts again, has its watcher come up
    // anew: the item announces itself to it.
    m_watcher = new QDBusServiceWatcher(watcherService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierItem::announce);
    // The service watcher reports only later arrivals, so a tray that is already running needs
    // this first call.
    announce();
    return true;
}

void StatusNotifierItem::announce()
{
    // The watcher's interface has the same name as its service, hence the constant given twice.
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_announced;
    auto *watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this, watch] {
        watch->deleteLater();
        // The answer may come after unregisterItem(); dropping it keeps m_registered false and
        // sends no late signal.
        if (!m_wanted)
            return;
        // On an error the item stays published with m_wanted set, so the next watcher to appear
        // gets a new announcement.
        m_registered = !watch->isError();
        emit registrationFinished(m_registered);
    });
}

void StatusNotifierItem::unregisterItem()
{
    if (!m_wanted)
        return;
    // Goes first so that no new announcement can start while the object and its name are
    // withdrawn.
    delete m_watcher;
    m_watcher = nullptr;
    m_bus.unregisterObject(m_path);
    m_bus.unregisterService(m_service);
    m_wanted = false;
    m_registered = false;
}

void StatusNotifierItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void StatusNotifierItem::setIcons(const QList<QImage> &images)
{
    // Images are not compared, so each call signals a change, unlike the title and tooltip
    // setters, which skip equal values.
    m_icons = images;
    emit iconChanged();
}

void StatusNotifierItem::setToolTip(const QString &title, const QString &text)
{
    if (title == m_toolTipTitle && text == m_toolTipText)
        return;
    m_toolTipTitle = title;
    m_toolTipText = text;
    emit toolTipChanged();
}

} // namespace platform

#include "StatusNotifierItem.moc"

#include "moc_StatusNotifierItem.cpp"
