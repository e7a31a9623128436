#pragma once

#include "menubar/MenuBarItems.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <optional>

class MenuBarManager;

// The menu bar icons page's state over the program's icon manager and
// icons: the switch and the two options (read once when the page is made,
// written back on every change), the icons by section, and the moves that
// drops and the context menu ask for. Drags carry an icon's number as text.
class MenuBarIconsPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int autoCollapse READ autoCollapse WRITE setAutoCollapse NOTIFY autoCollapseChanged)
    Q_PROPERTY(bool drawer READ drawer WRITE setDrawer NOTIFY drawerChanged)
    // The manager runs (its arrow is in the tray).
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // "simpleMode": the options and the tray note are left out.
    Q_PROPERTY(bool simple READ simple NOTIFY simpleChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY busyChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY busyChanged)
    // { id, title, subtitle, icons: [{ id, name, help (its tooltip), movable,
    // image, monochrome, moves: [{ id, title }] }] } per section, shown first.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
public:
    // The page of the program's manager and icons.
    explicit MenuBarIconsPage(QObject *parent = nullptr);
    MenuBarIconsPage(MenuBarManager &manager, MenuBarItems &items, QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    // Stores "menuBarManagerEnabled", then starts or stops the manager.
    void setEnabled(bool enabled);
    int autoCollapse() const { return m_autoCollapse; }
    void setAutoCollapse(int seconds);
    bool drawer() const { return m_drawer; }
    void setDrawer(bool drawer);
    bool active() const;
    bool simple() const;
    bool moving() const { return m_items.moving(); }
    bool loading() const { return m_items.loading(); }
    QVariantList sections() const;

    // The movable icon a drop's first text names by number (an optional
    // leading "+"); none for anything else.
    std::optional<MenuBarIcon> draggedIcon(const QStringList &texts) const;
    // A drop on a section's strip, and on an icon: whether it is accepted.
    Q_INVOKABLE bool dropOnSection(const QStringList &texts, const QString &section);
    Q_INVOKABLE bool dropOnIcon(const QStringList &texts, int target);
    // The context menu's move.
    Q_INVOKABLE void moveTo(int id, const QString &section);
    Q_INVOKABLE void refresh();

signals:
    void enabledChanged();
    void autoCollapseChanged();
    void drawerChanged();
    void activeChanged();
    void simpleChanged();
    void busyChanged();
    void sectionsChanged();

private:
    MenuBarManager &m_manager;
    MenuBarItems &m_items;
    bool m_enabled;
    int m_autoCollapse;
    bool m_drawer;
};
