#pragma once

#include "tools/ClipItem.h"

#include <QAbstractListModel>
#include <QQmlEngine>

class ClipboardHistory;

// The content of one opening of the clipboard panel: the search, the
// filter, the selected row and the visible entries (pinned first), with the
// panel's keys. A new one is made at every opening.
class ClipboardPanelModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the clipboard history's panel")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QStringList filterTitles READ filterTitles CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY countChanged)
    Q_PROPERTY(bool accessDenied READ accessDenied CONSTANT)
public:
    enum Filter { all, text, image, files, pinned };
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SymbolRole,
        ThumbnailRole,
        FileRole,
        PinnedRole,
        DateRole,
        NumberRole,
        KindRole,
        AppRole,
    };

    explicit ClipboardPanelModel(ClipboardHistory &history, QObject *parent = nullptr);

    // The entries shown for `query` and `filter`, pinned ones first.
    static QList<ClipItem> visibleItems(const QList<ClipItem> &items, const QString &query, Filter filter);
    // The same over `keys`, the entries' searchKeys, made once for many queries.
    static QList<ClipItem> visibleItems(const QList<ClipItem> &items, const QList<QByteArray> &keys,
                                        const QString &query, Filter filter);
    // What a query is looked for in, one per entry: the lower-cased text, and
    // for images and files the lower-cased title after a NUL, in UTF-8.
    static QList<QByteArray> searchKeys(const QList<ClipItem> &items);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int filter() const { return m_filter; }
    void setFilter(int filter);
    int index() const { return m_index; }
    void setIndex(int index);
    QStringList filterTitles() const;
    QString emptyText() const;
    bool accessDenied() const;
    const QList<ClipItem> &visible() const { return m_visible; }

    // Arrow keys: wraps at both ends; nothing without rows.
    Q_INVOKABLE void move(int step);
    // Return, a click or Ctrl+number: pastes into the window used before.
    Q_INVOKABLE void pasteVisible(int position);
    Q_INVOKABLE void copyOnly(int position);
    Q_INVOKABLE void togglePin(int position);
    Q_INVOKABLE void remove(int position);
    // Ctrl+P and Ctrl+Delete on the selected row.
    Q_INVOKABLE void pinSelected();
    Q_INVOKABLE void deleteSelected();
    // Escape in the search: closes and gives the focus back.
    Q_INVOKABLE void escape();

    // "just now", "5 minutes ago", … in the current language.
    static QString relativeDate(const QDateTime &date, const QDateTime &now);

signals:
    void queryChanged();
    void filterChanged();
    void indexChanged();
    void countChanged();

private:
    void refresh();
    bool inside(int position) const { return position >= 0 && position < m_visible.size(); }

    ClipboardHistory &m_history;
    QString m_query;
    int m_filter = all;
    int m_index = 0;
    QList<ClipItem> m_visible;
    QList<QByteArray> m_keys; // searchKeys of the history's entries
    mutable QHash<QString, QString> m_appNames;
};
