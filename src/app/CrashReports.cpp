/*
 * Gathers the crash reports lying in the user's diagnostic folder and turns them into a line of
 * text and a file to open. list() does the reading and settles the order. summary() and
 * fileToOpen() look at nothing but the first entry, so they depend on being handed that order
 * unchanged.
 */
#include "app/CrashReports.h"

#include "app/CrashGuard.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace CrashReports {

QList<Report> list()
{
    static const QStringList names = {QStringLiteral("Quillor"), QStringLiteral("BRONTAVE"), QStringLiteral("Vantrel"),
                                      QStringLiteral("Vesk"), QStringLiteral("Dravelin")};
    QList<Report> reports;
    QDirIterator it(FS::userLibrary(QStringLiteral("Logs/DiagnosticReports")),
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (std::none_of(names.begin(), names.end(), [&](const QString &n) { return name.startsWith(n); }))
            continue;
        reports.append({it.filePath(), it.fileInfo().lastModified()});
    }
    // Two undated reports compare as false both ways, which keeps the ordering valid for the sort;
    // being stable, it then leaves them in the order the folder gave.
    std::stable_sort(reports.begin(), reports.end(), [](const Report &a, const Report &b) {
        if (!b.modified.isValid())
            return a.modified.isValid();
        return a.modified.isValid() && a.modified > b.modified;
    });
    return reports;
}

QString summary(const QList<Report> &reports, const QDateTime &now)
{
    if (reports.isEmpty())
        return Lang::pick("没有崩溃记录", "No crash reports");
    // Undated reports sort last, so an undated first entry means that no report in the list has a
    // date.
    const QDateTime latest = reports.first().modified.isValid() ? reports.first().modified : now;
    return Lang::counted(reports.size(), "%1 份崩溃报告，最近 %2", "%1 crash report, latest %2",
                         "%1 crash reports, latest %2")
        .arg(shortDateTime(latest));
}

QString fileToOpen(const QList<Report> &reports)
{
    if (!reports.isEmpty())
        return reports.first().path;
    const QString log = CrashGuard::logPath();
    return QFileInfo::exists(log) ? log : QString();
}

QString shortDateTime(const QDateTime &date)
{
    return formatDayAndTime(date);
}

} // namespace CrashReports
