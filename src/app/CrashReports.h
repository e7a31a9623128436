#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The application's own crash reports among the system's diagnostic reports,
// for the settings page's Diagnostics row.
namespace CrashReports {

struct Report
{
    QString path;
    QDateTime modified; // invalid when the file has no date
};

// The entries of "<Library>/Logs/DiagnosticReports" whose names start with
// one of the product's present or earlier names (case-sensitive), newest
// first; a report without a date sorts last. Empty when the folder cannot be
// listed.
QList<Report> list();

// "<n> crash reports, latest <date>" with the newest report's date (now when
// it has none), or "No crash reports".
QString summary(const QList<Report> &reports, const QDateTime &now);

// What Open shows: the newest report, else the crash guard's stability log
// when it exists; empty when there is neither.
QString fileToOpen(const QList<Report> &reports);

// An abbreviated date with a short time, in the current language.
QString shortDateTime(const QDateTime &date);

} // namespace CrashReports
