#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

namespace platform {

// One item in the desktop's tray as its application publishes it.
struct TrayEntry
{
    // Where it lives on the bus.
    QString service;
    QString path;
    // The application's own name for the item, and the title it shows.
    QString id;
    QString title;
    // A theme icon name, and the largest picture the item hands out itself
    // (null when it hands out none).
    QString iconName;
    QImage image;
};

// The items the tray's watcher (org.kde.StatusNotifierWatcher) lists as
// registered, the ones of this process included, read asynchronously, and a
// click on one of them. Items embedded in an old-style system tray (XEmbed)
// never reach the watcher and are not seen.
class TrayItems : public QObject
{
    Q_OBJECT
public:
    explicit TrayItems(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Reads every registered item; `done` gets them in the watcher's order,
    // on this object's thread, an item that does not answer left out; an
    // empty list without a watcher. Never blocks.
    void read(std::function<void(const QList<TrayEntry> &)> done);
    // A primary click on the item at a point on screen.
    void activate(const QString &service, const QString &path, QPoint point);

    // A watcher's entry ("service" or "service/object/path") split in two.
    static std::pair<QString, QString> address(const QString &entry);
    // An IconPixmap picture: width, height and ARGB32 in network byte order;
    // null when the sizes and the bytes disagree.
    static QImage fromPixmapBytes(int width, int height, const QByteArray &bytes);
    // The picture an item names (IconName) in the folder it gives for its
    // own icons (IconThemePath); null when there is none.
    static QImage fromThemePath(const QString &folder, const QString &name);

private:
    QDBusConnection m_bus;
};

} // namespace platform
