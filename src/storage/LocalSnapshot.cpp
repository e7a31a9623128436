/*
 * Turns the text tmutil prints into snapshot stamps and passes stamps back to tmutil to delete
 * them. isStamp is the gate at both ends: list keeps a line only if it passes, and deletionCommand
 * tests each stamp again before it joins the text. What deleteAsUser returns is the input
 * deletionCommand takes, and no state is kept between calls.
 */
#include "storage/LocalSnapshot.h"

#include "foundation/CommandRunner.h"

#include <QRegularExpression>

namespace {

const QString tmutil = QStringLiteral("/usr/bin/tmutil");

} // namespace

bool LocalSnapshot::isStamp(const QString &text)
{
    // Anchored at both ends of the text (no "$" before a final line feed) and
    // without Unicode properties, so \d is 0-9 and nothing else.
    static const QRegularExpression stamp(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}-\\d{2}-\\d{2}-\\d{6}")));
    return stamp.match(text).hasMatch();
}

QList<LocalSnapshot> LocalSnapshot::list(const QString &output)
{
    QList<LocalSnapshot> snapshots;
    const QStringList lines = output.split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // The empty piece after the last line feed fails here like any heading, so
        // "2024-01-02-030405\n" gives one snapshot.
        if (isStamp(trimmed))
            snapshots.append({trimmed});
    }
    return snapshots;
}

QList<LocalSnapshot> LocalSnapshot::listLocal()
{
    const ProcessOutput output =
        CommandRunner::run(tmutil, {QStringLiteral("listlocalsnapshotdates"), QStringLiteral("/")}, 15);
    return list(output.out);
}

QList<LocalSnapshot> LocalSnapshot::deleteAsUser(const QList<LocalSnapshot> &snapshots)
{
    QList<LocalSnapshot> failed;
    for (const LocalSnapshot &snapshot : snapshots) {
        const ProcessOutput output =
            CommandRunner::run(tmutil, {QStringLiteral("deletelocalsnapshots"), snapshot.stamp}, 60);
        // Success needs all three: started, finished within the limit, exit status 0. A failure
        // does not end the loop, so later snapshots still get their turn.
        if (!output.launched || output.timedOut || output.status != 0)
            failed.append(snapshot);
    }
    return failed;
}

QString LocalSnapshot::deletionCommand(const QList<LocalSnapshot> &failed)
{
    QStringList commands;
    for (const LocalSnapshot &snapshot : failed) {
        if (isStamp(snapshot.stamp))
            commands.append(tmutil + QStringLiteral(" deletelocalsnapshots ") + snapshot.stamp);
    }
    return commands.join(QStringLiteral("; "));
}
