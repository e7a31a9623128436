#pragma once

#include "menubar/MenuBarSection.h"

#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class TrayItems;
struct TrayEntry;
} // namespace platform

// One other application's icon in the tray.
struct MenuBarIcon
{
    // A number for the icon, given at first sight and kept for the life of
    // the process; drags carry it.
    quint32 windowID = 0;
    // The icon's place in StatusBarHost's order.
    QString key;
    QString service;
    QString path;
    QString name;
    bool movable = true;
    MenuBarSection::Value section = MenuBarSection::shown;
    QImage image;
    // The same picture as a PNG data address, as views take it.
    QString pictureUrl;
    // The picture has (almost) no colour; true without a picture.
    bool monochrome = true;

    // Equal by number, section and whether there is a picture.
    friend bool operator==(const MenuBarIcon &a, const MenuBarIcon &b)
    {
        return a.windowID == b.windowID && a.section == b.section && a.image.isNull() == b.image.isNull();
    }
};

// The other applications' icons in the tray, as the tray's watcher lists
// them, in StatusBarHost's order with their sections; moved by changing
// that order, clicked through the items themselves. Pemmo's own item is
// listed as "Pemmo"; the icon manager's arrow is not listed. Main thread.
class MenuBarItems : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
public:
    // The program's, on the session bus.
    static MenuBarItems &shared();
    explicit MenuBarItems(QDBusConnection bus, QObject *parent = nullptr);
    ~MenuBarItems() override;

    const QList<MenuBarIcon> &icons() const { return m_icons; }
    QList<MenuBarIcon> iconsInSection(MenuBarSection::Value section) const;
    std::optional<MenuBarIcon> icon(quint32 windowID) const;
    bool loading() const { return m_loading > 0; }
    bool moving() const { return m_moving; }

    // Reads the tray again and publishes the icons when they changed;
    // `done` runs after. Refreshes may overlap: each publishes its own.
    void refresh(bool withImages, std::function<void()> done = {});
    // Into a section, and beside another icon taking its place; the icons
    // show the new order at once, then the tray is read again. A move while
    // one runs is dropped.
    void move(const MenuBarIcon &icon, MenuBarSection::Value section);
    void moveNextTo(const MenuBarIcon &icon, const MenuBarIcon &target);
    // Opens the icon's own menu or window, as a click in the tray would.
    void click(const MenuBarIcon &icon, QPoint point);

    // The picture cut to its content (pixels of alpha 13 and more) with two
    // pixels of margin; none when it has no content.
    static std::optional<QImage> crop(const QImage &image);
    // Fewer than 8 % of the pixels of alpha over 40 are strongly coloured
    // (channels more than 40 apart); also when there is no such pixel.
    static bool isMonochrome(const QImage &image);
    // "data:image/png;base64,…"; empty for a null picture.
    static QString dataUrl(const QImage &image);

signals:
    void iconsChanged();
    void loadingChanged();
    void movingChanged();

private:
    void publish();
    void setMoving(bool moving);
    void finishMove();

    std::unique_ptr<platform::TrayItems> m_tray;
    QList<platform::TrayEntry> m_entries;
    QList<MenuBarIcon> m_icons;
    QHash<QString, quint32> m_numbers;
    // Names learnt by number, kept when an item later gives none.
    QHash<quint32, QString> m_known;
    int m_loading = 0;
    bool m_moving = false;
};
