#pragma once

#include "cleaning/JunkRowInfo.h"
#include "foundation/FileItem.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The search, sort and "selected only" settings of the junk page, and the
// test that decides which items of a category its card shows.
struct JunkFilter
{
    enum class Sort { size, name };

    QString query;
    Sort sort = Sort::size;
    bool onlySelected = false;

    friend bool operator==(const JunkFilter &, const JunkFilter &) = default;

    static std::optional<Sort> sortFromRaw(const QString &raw);
    static QString rawValue(Sort sort);
    static QString label(Sort sort);

    // The query without surrounding spaces and tabs, lower-cased.
    QString normalizedQuery() const;
    // The search field holds something, or "selected only" is on.
    bool isActive() const;

    // The item passes the search and the selected-only switch.
    bool matches(const FileItem &item, const JunkRowInfo &row) const;

    using RunningTest = std::function<bool(const QString &bundleID)>;
    // Indices into `items` of the items a card shows, in display order: those
    // that match, carry no stored block reason and have no running stopped owner.
    QList<int> visibleIndices(const QList<FileItem> &items, const JunkRowCache &rows,
                              const RunningTest &isRunning = {}) const;
};
