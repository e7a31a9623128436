#pragma once

#include "app/PaletteItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

class CommandRegistry;
class WindowState;

// The quick search over the main window: every action, page and quick tool
// by name, in English, Chinese or pinyin. The model holds the query, the
// filtered entries and the selected row; the overlay view shows them and
// forwards the keys. One per overlay: reopening starts afresh.
class CommandPalette : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IDRole = Qt::UserRole + 1, TitleRole, SubtitleRole, SymbolRole };

    // The shared entries, closing through the shared window state.
    explicit CommandPalette(QObject *parent = nullptr);
    CommandPalette(QList<PaletteItem> all, WindowState &windowState, QObject *parent = nullptr);

    // Every entry in fixed order, from the program's commands: the eight
    // actions, one entry per page but the four sections, one per quick tool.
    // Texts are in the language of the moment; the list is kept until the
    // "language" setting holds another value.
    static const QList<PaletteItem> &items();
    // The list built afresh from `registry`, its entries running its commands;
    // an entry whose command is not there is left out. `registry` must
    // outlive the list.
    static QList<PaletteItem> buildItems(const CommandRegistry &registry);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int index() const { return m_index; }
    void setIndex(int index);
    int count() const { return int(m_filtered.size()); }

    // The entries the query keeps: the first eight for an empty query (or one
    // of only blanks); else those holding every word of the query, the ones
    // whose title begins with the whole query first.
    static QList<PaletteItem> filter(const QList<PaletteItem> &all, const QString &query);
    const QList<PaletteItem> &filtered() const { return m_filtered; }

    // Moves the selection by `delta`, around the ends; nothing without results.
    Q_INVOKABLE void move(int delta);
    // Closes the palette, then runs the entry at `row` of the filtered list;
    // nothing for a row outside it.
    Q_INVOKABLE void run(int row);
    Q_INVOKABLE void runSelected() { run(m_index); }
    Q_INVOKABLE void close();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void queryChanged();
    void indexChanged();
    void countChanged();

private:
    QList<PaletteItem> m_all;
    WindowState &m_windowState;
    QString m_query;
    int m_index = 0;
    QList<PaletteItem> m_filtered;
};
