#include "platform/statusitem/TrayItems.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QIcon>
#include <QtEndian>
#include <memory>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int themeIconSize = 64;
// A registered item that hangs (or is long gone) costs the listing this
// much at most, never the bus's usual 25 s.
constexpr int answerMs = 1000;

// The largest of the item's pictures (a(iiay)); null when it has none.
QImage largestPixmap(const QVariant &value)
{
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    QImage best;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        argument.beginStructure();
        argument >> width >> height >> bytes;
        argument.endStructure();
        if (qint64(width) * height > qint64(best.width()) * best.height()) {
            const QImage image = platform::TrayItems::fromPixmapBytes(width, height, bytes);
            if (!image.isNull())
                best = image;
        }
    }
    argument.endArray();
    return best;
}

} // namespace

namespace platform {

QImage TrayItems::fromThemePath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    // The picture named right in the folder (where Electron and
    // libappindicator put theirs), else the largest in the folders below it
    // down to a theme's "hicolor/48x48/apps". The folder comes from another
    // program and this runs on the main thread: the walk is kept short.
    const QStringList files{name + QStringLiteral(".png"), name + QStringLiteral(".svg"),
                            name + QStringLiteral(".xpm")};
    constexpr int deepest = 3;
    constexpr int mostFolders = 200;
    QImage best;
    QList<std::pair<QString, int>> folders{{folder, 0}};
    for (qsizetype next = 0; next < folders.size() && next < mostFolders; ++next) {
        const auto [path, depth] = folders.at(next);
        const QDir dir(path);
        for (const QString &file : dir.entryList(files, QDir::Files)) {
            const QImage image(dir.filePath(file));
            if (next == 0 && !image.isNull())
                return image;
            if (qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
                best = image;
        }
        if (depth < deepest) {
            for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
                folders.append({dir.filePath(sub), depth + 1});
        }
    }
    return best;
}

TrayItems::TrayItems(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

std::pair<QString, QString> TrayItems::address(const QString &entry)
{
    const qsizetype slash = entry.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {entry, QStringLiteral("/StatusNotifierItem")};
    return {entry.left(slash), entry.mid(slash)};
}

QImage TrayItems::fromPixmapBytes(int width, int height, const QByteArray &bytes)
{
    if (width <= 0 || height <= 0 || bytes.size() != qsizetype(width) * height * 4)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const auto *in = reinterpret_cast<const quint32 *>(bytes.constData());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qFromBigEndian(*in++);
    }
    return image;
}

void TrayItems::read(std::function<void(const QList<TrayEntry> &)> done)
{
    QDBusMessage list =
        QDBusMessage::createMethodCall(watcherService, watcherPath, propertiesInterface, QStringLiteral("Get"));
    list << watcherService << QStringLiteral("RegisteredStatusNotifierItems");
    auto *watch = new QDBusPendingCallWatcher(m_bus.asyncCall(list, answerMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this, watch, done = std::move(done)] {
        watch->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watch;
        QStringList entries = reply.isError() ? QStringList() : reply.value().variant().toStringList();
        // This program's item at the usual path is announced by its service
        // name; a further item of ours is announced by its own path, which
        // some watchers list as the connection's bare unique name. Read at
        // the usual path, that entry would be the first item over again.
        const QString own = m_bus.baseService();
        entries.removeIf([&own](const QString &entry) {
            return !own.isEmpty() && address(entry) == std::pair(own, QStringLiteral("/StatusNotifierItem"));
        });
        if (entries.isEmpty()) {
            done({});
            return;
        }
        // Each item answers on its own; the list goes out when the last has.
        struct Gathering
        {
            QList<std::optional<TrayEntry>> entries;
            qsizetype waiting = 0;
            std::function<void(const QList<TrayEntry> &)> done;
        };
        auto gathering = std::make_shared<Gathering>();
        gathering->entries.resize(entries.size());
        gathering->waiting = entries.size();
        gathering->done = done;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto [service, path] = address(entries.at(i));
            QDBusMessage call =
                QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("GetAll"));
            call << itemInterface;
            auto *item = new QDBusPendingCallWatcher(m_bus.asyncCall(call, answerMs), this);
            connect(item, &QDBusPendingCallWatcher::finished, this, [item, gathering, i, service, path] {
                item->deleteLater();
                const QDBusPendingReply<QVariantMap> reply = *item;
                if (!reply.isError()) {
                    const QVariantMap properties = reply.value();
                    TrayEntry entry{service,
                                    path,
                                    properties.value(QStringLiteral("Id")).toString(),
                                    properties.value(QStringLiteral("Title")).toString(),
                                    properties.value(QStringLiteral("IconName")).toString(),
                                    largestPixmap(properties.value(QStringLiteral("IconPixmap")))};
                    // An item that ships its own pictures names the folder
                    // they are in; the desktop's theme knows nothing of them.
                    if (entry.image.isNull())
                        entry.image =
                            fromThemePath(properties.value(QStringLiteral("IconThemePath")).toString(), entry.iconName);
                    if (entry.image.isNull() && !entry.iconName.isEmpty()) {
                        const QIcon icon = QIcon::fromTheme(entry.iconName);
                        if (!icon.isNull())
                            entry.image = icon.pixmap(QSize(themeIconSize, themeIconSize)).toImage();
                    }
                    gathering->entries[i] = entry;
                }
                if (--gathering->waiting > 0)
                    return;
                QList<TrayEntry> answered;
                for (const std::optional<TrayEntry> &entry : gathering->entries) {
                    if (entry)
                        answered << *entry;
                }
                gathering->done(answered);
            });
        }
    });
}

void TrayItems::activate(const QString &service, const QString &path, QPoint point)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, itemInterface, QStringLiteral("Activate"));
    call << point.x() << point.y();
    m_bus.asyncCall(call);
}

} // namespace platform

#include "moc_TrayItems.cpp"
