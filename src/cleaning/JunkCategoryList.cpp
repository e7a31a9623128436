/*
 * Serves the cards of one section as a list model: each row stands for a category number, and
 * data() turns that number into the texts, counts and flags a card shows. Categories are read from
 * the junk model at each call, while the selection counts go through a cache shared by the roles
 * of a card. That cache has to be emptied with forget() whenever selections or items change, or
 * the cards keep showing old counts.
 */
#include "cleaning/JunkCategoryList.h"

#include "cleaning/JunkModel.h"
#include "cleaning/JunkPage.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

JunkCategoryList::JunkCategoryList(JunkPage *page, bool review)
    : JunkIndexList(page)
    , m_review(review)
{
}

QHash<int, QByteArray> JunkCategoryList::roleNames() const
{
    return {
        {CategoryIndexRole, "categoryIndex"},
        {CategoryIdRole, "categoryId"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {SymbolRole, "symbol"},
        {ColorRole, "tint"},
        {SizeTextRole, "sizeText"},
        {SelectionLineRole, "selectionLine"},
        {SelectedCountRole, "selectedCount"},
        {TriStateRole, "triState"},
        {TriDisabledRole, "triDisabled"},
        {TriLabelRole, "triLabel"},
        {ExpandedRole, "expanded"},
        {WarningRole, "warning"},
        {WarningHelpRole, "warningHelp"},
        {ReviewRole, "review"},
        {AccessibleLabelRole, "accessibleLabel"},
    };
}

// The category number must be in range, as at() does not tolerate another; data() checks it first.
// A new tally is stored and returned through the iterator insert() gives back, which is why the
// hash is mutable in a const method.
JunkSelection::Tally JunkCategoryList::tally(int category) const
{
    const auto found = m_tallies.constFind(category);
    if (found != m_tallies.cend())
        return *found;
    return *m_tallies.insert(category, JunkSelection::tally(m_page->junk()->categories().at(category)));
}

QVariant JunkCategoryList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_page->junk())
        return {};
    const int ci = m_indices.at(index.row());
    const QList<JunkCategory> &cats = m_page->junk()->categories();
    // The rows hold numbers, not categories, so a number left from a longer list gives an empty
    // value instead of reading past the end.
    if (ci < 0 || ci >= cats.size())
        return {};
    const JunkCategory &cat = cats.at(ci);
    const JunkSelection::Tally t = tally(ci);
    const int selected = t.selected;
    const qint64 total = t.total;
    const int n = int(cat.items.size());
    switch (role) {
    case CategoryIndexRole:
        return ci;
    case CategoryIdRole:
        return cat.id;
    case TitleRole:
        return cat.title;
    case SubtitleRole:
        return cat.subtitle;
    case SymbolRole:
        return cat.symbol;
    case ColorRole:
        return cat.color;
    case SizeTextRole:
        return formatBytes(total);
    case SelectionLineRole:
        // arg() fills the lowest marker first, so the order is selected, then all: 3 of 12 reads
        // "3 / 12 selected".
        return Lang::pick(QStringLiteral("已选 %1 / %2").arg(selected).arg(n),
                          QStringLiteral("%1 / %2 selected").arg(selected).arg(n));
    case SelectedCountRole:
        return selected;
    case TriStateRole:
        switch (JunkSelection::box(t)) {
        case JunkSelection::Box::on:
            return 0;
        case JunkSelection::Box::mixed:
            return 1;
        case JunkSelection::Box::off:
            return 2;
        }
        // Keeps a box value outside the three cases from falling through into the next role.
        return 2;
    case TriDisabledRole:
        return t.selectable == 0;
    case TriLabelRole:
        return Lang::pick("选择本分类「", "Select category ") + cat.title + Lang::pick("」", "");
    case ExpandedRole:
        return cat.expanded;
    case WarningRole:
        // A cancelled scan warns even when it left no unchecked path, since its list may be
        // incomplete.
        return cat.scanCancelled || !cat.unchecked.isEmpty();
    case WarningHelpRole:
        return Lang::counted(cat.unchecked.size(), "有 %1 个位置没能检查（权限不足或读取失败）",
                             "%1 location couldn't be checked", "%1 locations couldn't be checked");
    case ReviewRole:
        return m_review;
    case AccessibleLabelRole:
        return Lang::pick(
            QStringLiteral("%1，%2，已选 %3 项，共 %4 项").arg(cat.title, formatBytes(total)).arg(selected).arg(n),
            QStringLiteral("%1, %2, %3 of %4 selected").arg(cat.title, formatBytes(total)).arg(selected).arg(n));
    default:
        return {};
    }
}

#include "moc_JunkCategoryList.cpp"
