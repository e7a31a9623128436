// The folder organizer's run for the comparison with a `mv -n` loop
// (bench/organize_vs_mv.sh):
//   vesk-organize gen <folder> <files>                 loose files of assorted kinds, an hour old
//   vesk-organize seed <journal> <batches> <moves>     a journal of earlier runs elsewhere
//   vesk-organize plan <folder>                        "<source>\t<destination>" per planned move
//   vesk-organize apply <folder> <journal>             plans every category and applies: "moved <n>"
// The time is the caller's to take.
#include "foundation/Defaults.h"
#include "organizer/FolderOrganizer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>

namespace {

const char *const kExtensions[] = {"png", "jpg", "pdf", "docx", "txt",  "mov",
                                   "mp3", "zip", "dmg", "csv",  "heic", "key"};

QSet<OrganizeCategory::Category> everyCategory()
{
    QSet<OrganizeCategory::Category> all;
    for (OrganizeCategory::Category c : OrganizeCategory::allCases)
        all.insert(c);
    return all;
}

int generate(const QString &folder, int files)
{
    QDir().mkpath(folder);
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (int i = 0; i < files; ++i) {
        const char *ext = kExtensions[i % std::size(kExtensions)];
        const QString name = i % 7 == 0 ? QStringLiteral("Screenshot 2025-01-%1 at 10.%2.png").arg(1 + i % 28).arg(i)
                                        : QStringLiteral("file %1.%2").arg(i).arg(QLatin1String(ext));
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QByteArray(100 + (i * 37) % 4000, 'x'));
        file.flush(); // before the date: a later write would set it again
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    return 0;
}

// Earlier runs of another folder, every move done: what a journal holds
// after months of use.
int seed(const QString &journalPath, int batches, int moves)
{
    QList<OrganizeBatch> history;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-batches);
    for (int b = 0; b < batches; ++b) {
        OrganizeBatch batch;
        batch.date = start.addDays(b);
        batch.root = QStringLiteral("/Users/me/Downloads");
        for (int m = 0; m < moves; ++m) {
            OrganizeMove move;
            const QString name = QStringLiteral("download %1-%2.pdf").arg(b).arg(m);
            move.source = batch.root + u'/' + name;
            move.destination = batch.root + QStringLiteral("/Pemmo收纳/PDF/") + name;
            move.fingerprint = {quint64(1000000 + b * moves + m), 2049, 5000 + m, batch.date.addSecs(-86400)};
            move.category = OrganizeCategory::pdf;
            move.status = QStringLiteral("moved");
            batch.moves << move;
        }
        history << batch;
    }
    QString error;
    if (!OrganizerJournal(journalPath).save(history, error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}

std::optional<OrganizePlan> planOf(const QString &folder)
{
    QString error;
    std::optional<OrganizePlan> plan =
        FolderOrganizer::makePlan(folder, everyCategory(), 0, QDateTime::currentDateTimeUtc(), error);
    if (!plan)
        QTextStream(stderr) << error << '\n';
    return plan;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Defaults::useMemoryBackend();
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    QTextStream out(stdout);
    if (mode == QLatin1String("gen") && args.size() == 4)
        return generate(args[2], args[3].toInt());
    if (mode == QLatin1String("seed") && args.size() == 5)
        return seed(args[2], args[3].toInt(), args[4].toInt());
    if (mode == QLatin1String("plan") && args.size() == 3) {
        const std::optional<OrganizePlan> plan = planOf(args[2]);
        if (!plan)
            return 1;
        for (const OrganizeMove &move : plan->moves)
            out << move.source << '\t' << move.destination << '\n';
        return 0;
    }
    if (mode == QLatin1String("apply") && args.size() == 4) {
        const std::optional<OrganizePlan> plan = planOf(args[2]);
        if (!plan)
            return 1;
        QString error;
        const std::optional<OrganizeBatch> batch = FolderOrganizer::apply(*plan, OrganizerJournal(args[3]), error);
        if (!batch) {
            QTextStream(stderr) << error << '\n';
            return 1;
        }
        out << "moved " << batch->count(QStringLiteral("moved")) << '\n';
        return 0;
    }
    QTextStream(stderr) << "usage: vesk-organize gen <folder> <files> | seed <journal> <batches> <moves> | "
                           "plan <folder> | apply <folder> <journal>\n";
    return 2;
}
