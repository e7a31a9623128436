#pragma once

#include "app/SidebarLayout.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QStringList>

#include <optional>

// The sidebar's list as an item model: one row per entry of SidebarLayout for
// the current switches and selection, with everything a row shows as roles.
// The view binds the four inputs; the model inserts and removes the entries
// that come and go (the More group) and announces the values of the rows that
// stay (selection, titles after a language change, unread counts read anew)
// with dataChanged.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool simpleMode READ simpleMode WRITE setSimpleMode NOTIFY simpleModeChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    Q_PROPERTY(bool showMore READ showMore WRITE setShowMore NOTIFY showMoreChanged)
    // The selected page's identifier; an identifier outside the catalogue
    // selects no row.
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
    // The pages of the icon-only form's More menu.
    Q_PROPERTY(QStringList moreMenuPages READ moreMenuPages CONSTANT)
    // The "pemmoCompanion" setting, and whether the bottom bar shows the
    // companion with it for the switches and the selection.
    Q_PROPERTY(bool companion READ companion WRITE setCompanion NOTIFY companionChanged)
    Q_PROPERTY(bool companionVisible READ companionVisible NOTIFY companionVisibleChanged)
public:
    enum Kind {
        Header = SidebarLayout::Entry::Header,
        Row = SidebarLayout::Entry::Row,
        MoreButton = SidebarLayout::Entry::MoreButton,
        MoreMenu = SidebarLayout::Entry::MoreMenu,
    };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        PageIDRole, // rows only; "" for the other entries
        TitleRole,  // a row's title or a header's group name
        SymbolRole,
        TintRole, // palette slot of the row's icon
        UnreadCountRole,
        BadgeRole, // the unread badge's text for the current form
        TooltipRole,
        SelectedRole,
        RevealIndexRole, // staggered entrance position; -1: none
        TopPaddingRole,
    };
    Q_ENUM(Role)

    explicit SidebarModel(QObject *parent = nullptr);

    bool simpleMode() const { return m_simpleMode; }
    void setSimpleMode(bool on);
    bool compact() const { return m_compact; }
    void setCompact(bool on);
    bool showMore() const { return m_showMore; }
    void setShowMore(bool on);
    QString selected() const { return m_selected; }
    void setSelected(const QString &page);
    QStringList moreMenuPages() const;
    bool companion() const { return m_companion; }
    void setCompanion(bool on);
    bool companionVisible() const;

    // The page an arrow key moves the selection to.
    Q_INVOKABLE QString pageForArrow(bool up) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void simpleModeChanged();
    void compactChanged();
    void showMoreChanged();
    void selectedChanged();
    void companionChanged();
    void companionVisibleChanged();

private:
    std::optional<Page> selectedPage() const;
    // Brings the entries in line with the inputs: the rows that differ are
    // removed and inserted, the values of the rows that stay are announced.
    void update();

    bool m_simpleMode = false;
    bool m_compact = false;
    bool m_showMore = false;
    bool m_companion = true;
    bool m_companionVisible = false;
    QString m_selected;
    QList<SidebarLayout::Entry> m_entries;
};
