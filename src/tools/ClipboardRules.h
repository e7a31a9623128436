#pragma once

#include "foundation/PowerLevel.h"
#include "tools/ClipItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How eagerly the clipboard history records; stored by its case name.
class ClipboardRecordingMode
{
public:
    enum Id { instant, economical, paused };
    constexpr ClipboardRecordingMode(Id id = economical)
        : m_id(id)
    {
    }
    static std::optional<ClipboardRecordingMode> fromRawValue(const QString &raw);
    static QList<ClipboardRecordingMode> allCases();
    Id value() const { return m_id; }
    QString rawValue() const;
    friend constexpr bool operator==(ClipboardRecordingMode a, ClipboardRecordingMode b) { return a.m_id == b.m_id; }

private:
    Id m_id;
};

// The clipboard history's fixed rules, kept apart from its state so that
// each is one function of its inputs.
namespace ClipboardRules {

// Seconds between polls: instant 1, 1.5 and 2 at the power levels normal,
// economical and minimal; otherwise 3, 4 and 6.
double pollInterval(ClipboardRecordingMode mode, PowerLevel level);

// The image budget in bytes: below 17 MB counts as 16; a count of MB whose
// bytes would not fit 64 bits stops at the largest that does.
qint64 imageBudgetBytes(qint64 megabytes);
// Below 2 days counts as 1.
int retentionDays(qint64 days);

// Text of this many UTF-8 bytes or more is never recorded.
constexpr qint64 textByteLimit = 1'000'000;
// Image data of this many bytes or more is never processed.
constexpr qint64 imageByteLimit = 20'000'000;
// What an image entry without a known size counts toward the budget.
constexpr qint64 unknownImageCost = 20'000'000;

struct Quota
{
    int limit = 200; // unpinned entries kept; zero or less keeps none
    int retentionDays = 30;
    qint64 budgetBytes = 128LL * 1048576;
};

// Walks `items` newest first and keeps the pinned entries, and the unpinned
// ones that are not older than the retention, fit the count and fit the
// image budget (a dropped image leaves room for a later, smaller one).
QList<ClipItem> pruneExpired(const QList<ClipItem> &items, const QDateTime &now, const Quota &quota);

// Applications whose copies are never recorded (case aside).
bool isExcludedApp(const QString &app);

// Whether the types and their data mark the copy as not to be recorded: a
// concealed, transient or generated marker type, or the hint password
// managers on this desktop set ("x-kde-passwordManagerHint" = "secret").
bool isMarkedPrivate(const QStringList &types, const QByteArray &passwordHint);
inline const QString passwordHintType = QStringLiteral("x-kde-passwordManagerHint");

} // namespace ClipboardRules
