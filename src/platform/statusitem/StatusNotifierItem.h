#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QDBusServiceWatcher;

namespace platform {

// The application's own item in the desktop's tray, published as a
// StatusNotifierItem on the session bus and announced to the tray's
// watcher (org.kde.StatusNotifierWatcher). The tray draws it from the
// images handed here (one per size) and reports clicks back.
//
// Hosts that force square icons scale a wide picture (the readout of
// figures) down into their square; nothing here can stop that.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
public:
    // `bus` is the session bus in the program, a private bus in tests.
    explicit StatusNotifierItem(const QString &id, QDBusConnection bus = QDBusConnection::sessionBus(),
                                QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Publishes the item and asks the watcher to show it; the answer comes
    // with registrationFinished (false: no watcher, no tray to show it in),
    // and again whenever a watcher comes up later. False at once when the
    // item cannot be published on the bus.
    bool registerItem();
    void unregisterItem();
    bool isRegistered() const { return m_registered; }
    QString serviceName() const { return m_service; }
    // Where the item's object is while registered: "/StatusNotifierItem",
    // or a path of its own when another item is there on the connection.
    QString objectPath() const { return m_path; }

    void setTitle(const QString &title);
    // The same picture at one or more pixel sizes.
    void setIcons(const QList<QImage> &images);
    void setToolTip(const QString &title, const QString &text);

    // What the D-Bus object answers (read by its adaptor).
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    const QList<QImage> &icons() const { return m_icons; }
    QString toolTipTitle() const { return m_toolTipTitle; }
    QString toolTipText() const { return m_toolTipText; }

signals:
    void registrationFinished(bool ok);
    // A primary click at a point on screen.
    void activated(QPoint point);
    // A middle click, and a request for the context menu (right click).
    void secondaryActivated(QPoint point);
    void contextMenuRequested(QPoint point);
    // For the adaptor: the picture or tooltip changed.
    void iconChanged();
    void toolTipChanged();
    void titleChanged();

private:
    void announce();

    QString m_id;
    QDBusConnection m_bus;
    int m_number = 0;
    QString m_service;
    QString m_path;
    // What the watcher was told: the service, or the object's own path.
    QString m_announced;
    bool m_wanted = false;
    bool m_registered = false;
    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_title;
    QList<QImage> m_icons;
    QString m_toolTipTitle;
    QString m_toolTipText;
};

} // namespace platform
