/*
 * Decides which rows of a category a card draws, and in what order. visibleIndices filters first
 * and then sorts the indices that are left, so the item list itself is neither changed nor copied.
 * Row texts come from the cache if it holds the item, otherwise they are described on the spot.
 * The sort by name compares runs of digits by value.
 */
#include "cleaning/JunkFilter.h"

#include "foundation/Lang.h"
#include "foundation/RunningApps.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

// Not every collation backend honours numeric mode, so digit runs are compared
// here by value and only the text between them goes to the collator.
int naturalCompare(const QCollator &collator, const QString &a, const QString &b)
{
    // Both strings are walked in step, one run of digits or of other characters at a time, and the
    // first run that differs decides. "file9" and "file10" tie on "file", then 9 against 10 puts
    // "file9" first.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a.at(i).isDigit();
        const bool db = b.at(j).isDigit();
        qsizetype ie = i, je = j;
        while (ie < a.size() && a.at(ie).isDigit() == da)
            ++ie;
        while (je < b.size() && b.at(je).isDigit() == db)
            ++je;
        const QStringView ra = QStringView(a).mid(i, ie - i);
        const QStringView rb = QStringView(b).mid(j, je - j);
        int c = 0;
        if (da && db) {
            // Leading zeros are skipped, but the last digit stays, so "000" compares as "0". After
            // that the longer run is the larger number, and no conversion can overflow however
            // long the run is. "007" and "7" tie here.
            qsizetype za = 0, zb = 0;
            while (za < ra.size() - 1 && ra.at(za) == QLatin1Char('0'))
                ++za;
            while (zb < rb.size() - 1 && rb.at(zb) == QLatin1Char('0'))
                ++zb;
            const QStringView na = ra.mid(za), nb = rb.mid(zb);
            c = na.size() != nb.size() ? (na.size() < nb.size() ? -1 : 1) : na.compare(nb);
        } else {
            c = collator.compare(ra, rb);
        }
        if (c != 0)
            return c;
        i = ie;
        j = je;
    }
    // All shared runs tied, so the string with something left sorts later. Zero leaves the order
    // of the two to the stable sort.
    return (i < a.size()) ? 1 : (j < b.size() ? -1 : 0);
}

} // namespace

std::optional<JunkFilter::Sort> JunkFilter::sortFromRaw(const QString &raw)
{
    if (raw == QLatin1String("size"))
        return Sort::size;
    if (raw == QLatin1String("name"))
        return Sort::name;
    return std::nullopt;
}

QString JunkFilter::rawValue(Sort sort)
{
    return sort == Sort::name ? QStringLiteral("name") : QStringLiteral("size");
}

QString JunkFilter::label(Sort sort)
{
    return sort == Sort::name ? Lang::pick("按名称", "By Name") : Lang::pick("按体积", "By Size");
}

QString JunkFilter::normalizedQuery() const
{
    qsizetype b = 0;
    qsizetype e = query.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(query.at(b)))
        ++b;
    while (e > b && blank(query.at(e - 1)))
        --e;
    return query.mid(b, e - b).toLower();
}

bool JunkFilter::isActive() const
{
    // The sort order does not count, nor does a query made up only of spaces and tabs.
    return onlySelected || !normalizedQuery().isEmpty();
}

bool JunkFilter::matches(const FileItem &item, const JunkRowInfo &row) const
{
    if (onlySelected && !item.selected)
        return false;
    const QString q = normalizedQuery();
    if (q.isEmpty())
        return true;
    return row.fileNameLower.contains(q) || row.tildePathLower.contains(q) || row.displayNameLower.contains(q);
}

QList<int> JunkFilter::visibleIndices(const QList<FileItem> &items, const JunkRowCache &rows,
                                      const RunningTest &isRunning) const
{
    const RunningTest running = isRunning ? isRunning : RunningTest(&RunningApps::isRunning);
    const QString q = normalizedQuery();
    QList<int> kept;
    kept.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const FileItem &item = items.at(i);
        if (item.blockReason)
            continue;
        if (onlySelected && !item.selected)
            continue;
        if (!q.isEmpty()) {
            // The row texts are needed only for a search, so without a query neither the cache nor
            // describeLight is asked.
            const JunkRowInfo *row = rows.find(item.id);
            if (!(row ? matches(item, *row) : matches(item, JunkRowInfo::describeLight(item))))
                continue;
        }
        if (std::any_of(item.stoppedOwnerIDs.cbegin(), item.stoppedOwnerIDs.cend(), running))
            continue;
        kept << i;
    }
    if (sort == Sort::size) {
        std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) { return items.at(a).size > items.at(b).size; });
    } else {
        // Finder-like order: case-insensitive, runs of digits compared as numbers.
        QCollator collator{QLocale()};
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Sized for all items because the comparison below looks names up by item index, not by
        // position in `kept`; the slots of filtered items stay empty.
        QList<QString> names(items.size());
        for (int i : kept) {
            const JunkRowInfo *row = rows.find(items.at(i).id);
            names[i] = row ? row->fileName : JunkRowInfo::describeLight(items.at(i)).fileName;
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [&](int a, int b) { return naturalCompare(collator, names.at(a), names.at(b)) < 0; });
    }
    return kept;
}
