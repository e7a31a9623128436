/*
 * Presents a snapshot of the flavour collection as a flat list. reload replaces the snapshot,
 * rebuild picks the rows that pass the filter, and data joins a row's flavour with its entry in
 * the snapshot. Tastes recorded elsewhere do not show until the next reload.
 */
#include "mascot/PemmoDexModel.h"

#include "foundation/CleanHistory.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "mascot/PemmoTexts.h"

PemmoDexModel::PemmoDexModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Titles, notes and counts are words: a new language redraws every card.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // An empty list has no first or last index to report. No roles are named, which tells
        // views that all of them may have changed.
        if (key == QLatin1String("language") && !m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    });
    reload();
}

int PemmoDexModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PemmoDexModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PemmoFlavor flavor = m_rows.at(index.row());
    // For a flavour not yet tasted this is the end iterator, so it may be dereferenced only where
    // `collected` is true.
    const auto entry = m_dex.entries.constFind(flavor.rawValue());
    const bool collected = entry != m_dex.entries.cend();
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return flavor.title();
    case FlavorRole:
        return flavor.rawValue();
    case NoteRole:
        return flavor.note();
    case SymbolRole:
        return flavor.symbol();
    case TintRole:
        return flavor.tint();
    case PageRole:
        return flavor.page();
    case CollectedRole:
        return collected;
    case FirstTasteRole:
        // The day in the language of the page, as the other pages write days.
        return collected ? formatDay(entry->first) : QString();
    case TimesRole:
        if (!collected)
            return QString();
        return Lang::pick(QStringLiteral("吃过 %1 次"), QStringLiteral("%1×")).arg(entry->times);
    default:
        return {};
    }
}

QHash<int, QByteArray> PemmoDexModel::roleNames() const
{
    return {
        {FlavorRole, "flavor"}, {TitleRole, "title"}, {NoteRole, "note"},           {SymbolRole, "symbol"},
        {TintRole, "tint"},     {PageRole, "page"},   {CollectedRole, "collected"}, {FirstTasteRole, "firstTaste"},
        {TimesRole, "times"},
    };
}

void PemmoDexModel::setFilter(int filter)
{
    // Clamped before the comparison: a 5 while the filter is 2 becomes 2 and changes nothing.
    filter = std::clamp(filter, 0, 2);
    if (m_filter == filter)
        return;
    m_filter = filter;
    // Handlers of this signal still see the old rows; the reset follows.
    emit filterChanged();
    rebuild();
}

int PemmoDexModel::collected() const
{
    int count = 0;
    // Counts known flavours, not entries, so a stored name that matches no flavour cannot push the
    // number past the total. The filter has no influence.
    for (PemmoFlavor flavor : PemmoFlavor::allCases())
        count += isCollected(flavor) ? 1 : 0;
    return count;
}

void PemmoDexModel::reload()
{
    m_dex = PemmoDex::load([] { return CleanHistory::load(); });
    // Must follow the new snapshot, because the filter tests against it; `reloaded` comes last and
    // refreshes the collected count.
    rebuild();
    emit reloaded();
}

void PemmoDexModel::rebuild()
{
    // The rows may change only between begin and end of the reset, or attached views would hold
    // stale indexes.
    beginResetModel();
    m_rows.clear();
    for (PemmoFlavor flavor : PemmoFlavor::allCases()) {
        const bool collected = isCollected(flavor);
        // With filter 1 a tasted flavour passes, with 2 an untasted one, with 0 both.
        if (m_filter == 0 || (m_filter == 1 && collected) || (m_filter == 2 && !collected))
            m_rows.append(flavor);
    }
    endResetModel();
}

QString PemmoDexModel::findItIn(const QString &pageTitle)
{
    return PemmoTexts::findItIn(pageTitle);
}

#include "moc_PemmoDexModel.cpp"
