#pragma once

#include "foundation/Clock.h"
#include "foundation/UndoPair.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

struct RemoveResult;

// The journal record of one clean-up, the only item record stored on disk.
// Its JSON form is a compatibility contract with stored histories: the five
// core keys are always written; every optional field only when it holds a value.
struct CleanRecord
{
    QUuid id = QUuid::createUuid();
    QDateTime date = Clock::shared().now(); // when the clean-up finished
    QString title;                          // what was cleaned, in the language of that moment
    qint64 bytes = 0;                       // all bytes freed (trashed plus deleted)
    qint64 count = 0;                       // items removed
    std::optional<QList<UndoPair>> undo;    // where each trashed item went
    std::optional<bool> undone;             // the run was undone
    std::optional<qint64> trashedBytes;     // the undoable share of `bytes`
    std::optional<qint64> purgedBytes;      // trashed bytes later removed from the Trash for good
    std::optional<qint64> restoredBytes;    // trashed bytes an undo put back while others stayed in the Trash
    std::optional<qint64> schema;           // format generation; records built now carry 2
    std::optional<qint64> skipped;          // items left alone
    std::optional<qint64> failed;           // items that could not be removed

    static constexpr qint64 currentSchema = 2;

    QJsonObject toJson() const;
    // None when "id", "date", "title", "bytes" or "count" is missing or of the
    // wrong type, or when an optional key holds a value of the wrong type.
    // Unknown keys are ignored.
    static std::optional<CleanRecord> fromJson(const QJsonObject &object);

    // One line under a journal row, e.g. "3 items · 1.5 MB to Trash · 2 skipped".
    QString statusText() const;
    // Undo pairs present and not yet undone.
    bool isUndoable() const;

    // Writes the clean record of a removal run under `title` through
    // CleanRecords::shared(), which announces it, and returns its id; none
    // when the run removed nothing that still existed.
    static std::optional<QUuid> record(const RemoveResult &result, const QString &title);
};

// Dates in stored records: seconds since 2001-01-01 00:00:00 UTC.
namespace ReferenceDate {
double secondsSince2001(const QDateTime &date);
QDateTime fromSecondsSince2001(double seconds);
} // namespace ReferenceDate
