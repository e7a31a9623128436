#pragma once

#include "app/Page.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// What the sidebar lists and how it reacts to keys: the fixed page groups, the
// entries of each layout (full, simple, icon-only), row titles, tints, badges,
// tooltips, the column widths and the arrow-key rule. QML sees it as
// `SidebarLayout` and only lays the entries out.
class SidebarLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // One line of the sidebar list.
    struct Entry
    {
        enum Kind { Header, Row, MoreButton, MoreMenu };
        Kind kind = Row;
        Page page;          // rows
        QString title;      // headers
        int revealIndex = -1; // staggered entrance position; -1: none
        double topPadding = 0;
        bool operator==(const Entry &) const = default;
    };

    // Column width limits given to the split view, in points.
    struct Width
    {
        double minimum = 0;
        double ideal = 0;
        double maximum = 0;
    };

    static SidebarLayout *instance();
    static SidebarLayout *create(QQmlEngine *, QJSEngine *);

    static const QList<Page> &companionGroup();
    static const QList<Page> &cleaningGroup();
    static const QList<Page> &simpleMain();
    static const QList<Page> &simpleMore();
    static const QList<Page> &keyboardOrder();

    // The list for the two switches, the More group's state and the selection.
    static QList<Entry> entries(bool simpleMode, bool compact, bool showMore, Page selected);
    // The page an arrow key selects: clamped to the keyboard order, no wrap.
    static Page pageForArrow(Page selected, bool up);
    static Width columnWidth(bool compact, double textScale);

    static QString rowTitle(Page page);
    // Palette slot of a row's icon ("care", "soft", "clean", …).
    static QString rowTint(Page page);
    static QString tooltip(Page page);
    // The unread badge: "" below 1; in icon-only form capped at "99+".
    static QString badgeText(int count, bool compact);
    // The mascot companion of the bottom bar.
    static bool companionVisible(bool companionOn, bool simpleMode, bool compact, Page selected);

    // QML side: entries as maps {kind, page, title, revealIndex, topPadding}.
    Q_INVOKABLE QVariantList entryList(bool simpleMode, bool compact, bool showMore, const QString &selected) const;
    Q_INVOKABLE QString arrow(const QString &selected, bool up) const;
    Q_INVOKABLE QString title(const QString &page) const;
    Q_INVOKABLE QString tint(const QString &page) const;
    Q_INVOKABLE QString tooltipOf(const QString &page) const;
    Q_INVOKABLE QString badge(int count, bool compact) const { return badgeText(count, compact); }
    Q_INVOKABLE QStringList moreMenuPages() const;
    Q_INVOKABLE bool showsCompanion(bool companionOn, bool simpleMode, bool compact, const QString &selected) const;

private:
    explicit SidebarLayout(QObject *parent = nullptr) : QObject(parent) {}
};
