#pragma once

#include "mascot/PemmoDex.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The flavour collection as the collection sheet lists it: the nineteen
// flavours in their order, filtered to all, the tasted or the not yet
// tasted, each with its title, note, symbol, tint, cleaning page and, once
// tasted, the first-taste date (in the system locale) and the count. The
// collection is read on reload (when the sheet opens). GUI thread.
class PemmoDexModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // 0 all, 1 tasted, 2 not yet.
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int collected READ collected NOTIFY reloaded)
    Q_PROPERTY(int total READ total CONSTANT)
public:
    enum Role {
        FlavorRole = Qt::UserRole + 1,
        TitleRole,
        NoteRole,
        SymbolRole,
        TintRole,
        PageRole,
        CollectedRole,
        FirstTasteRole,
        TimesRole,
    };

    explicit PemmoDexModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int filter() const { return m_filter; }
    void setFilter(int filter);
    int collected() const;
    static int total() { return PemmoFlavor::count; }
    const PemmoDex &dex() const { return m_dex; }

    // Reads the stored collection (backfilled once from the clean history).
    Q_INVOKABLE void reload();
    // "Find it in Chat Files" for a locked card, given its page's title.
    Q_INVOKABLE static QString findItIn(const QString &pageTitle);

signals:
    void filterChanged();
    void reloaded();

private:
    void rebuild();
    bool isCollected(PemmoFlavor flavor) const { return m_dex.entries.contains(flavor.rawValue()); }

    PemmoDex m_dex;
    int m_filter = 0;
    QList<PemmoFlavor> m_rows;
};
