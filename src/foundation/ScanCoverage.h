#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Which parts of a walked tree could not be read, and why. Scanners and the
// measurer fill it; views list `unchecked` with the reason of each path.
struct ScanCoverage
{
    QStringList unchecked;           // paths not read, in the order first met, no duplicates
    QHash<QString, QString> reasons; // path -> user-readable reason
    bool cancelled = false;          // the walk was cut short by cancellation

    bool isEmpty() const { return unchecked.isEmpty() && reasons.isEmpty() && !cancelled; }

    // Records each path as unreadable, with the caller's reason for it or the
    // default text; a path already listed keeps its place and takes the new
    // reason. `cancelled` is or-ed in.
    void markUnreadable(const QStringList &paths, const QHash<QString, QString> &reasons = {}, bool cancelled = false);
    // One path with its reason (the default text when `reason` is empty).
    void markUnreadable(const QString &path, const QString &reason = QString());

    // The default reason: "Could not read. Check permissions, …", by the language rule.
    static QString defaultReason();
    // The reason of an entry whose name is not valid UTF-8: its decoded path
    // names nothing on disk, so it is listed instead of measured or offered.
    static QString nameNotTextReason();
    // A folder only Full Disk Access opens.
    static QString fullDiskAccessReason();
    // The reason for a read that failed with `errnum`.
    static QString readErrorReason(int errnum);
    // A stored reason as a view shows it: the reasons above (made in either
    // language) in the language of the moment, any other text as stored.
    static QString shownReason(const QString &reason);

    // One line for a view: "Scan cancelled — partial results" when cut short,
    // else "Partial scan · N locations couldn't be checked".
    QString summary() const;

    bool operator==(const ScanCoverage &other) const = default;
};

size_t qHash(const ScanCoverage &coverage, size_t seed = 0);
