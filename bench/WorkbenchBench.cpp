// The file workbench's engine on a command line, for the comparisons in
// bench/workbench.sh:
//   vesk-workbench walk PATH...            the walk check; prints the bytes
//   vesk-workbench zip ROOT PATH...        a ZIP preview in ROOT; prints its path
//   vesk-workbench images ROOT PATH...     JPEG copies at 1920 px, quality 0.75
//   vesk-workbench merge ROOT PATH...      one merged PDF; prints its path
//   vesk-workbench pdfs FOLDER COUNT PAGES makes COUNT PDFs of PAGES pages
// Each prints, last, the time the operation itself took in microseconds
// (without the program's start), on standard error.
#include "tools/FileWorkbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

QList<QUrl> urlsFrom(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    return urls;
}

int preview(WorkbenchOperation operation, const QString &root, const QStringList &paths)
{
    WorkbenchOptions options;
    options.operation = operation;
    QElapsedTimer clock;
    clock.start();
    const WorkbenchPreview made = FileWorkbench::buildPreview(urlsFrom(paths), options, root);
    std::fprintf(stderr, "%lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000));
    std::printf("%s %d\n", qPrintable(made.directory.toLocalFile()), int(made.outputs.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Only drawing the generated PDFs needs fonts and so a GUI application.
    const bool drawing = argc > 1 && qstrcmp(argv[1], "pdfs") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(drawing ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    const QStringList args = app->arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vesk-workbench walk|zip|images|merge|pdfs ...\n");
        return 2;
    }
    try {
        const QString &verb = args[0];
        if (verb == QLatin1String("walk")) {
            QElapsedTimer clock;
            clock.start();
            const qint64 bytes = FileWorkbench::enumerateInputs(urlsFrom(args.mid(1)));
            std::fprintf(stderr, "%lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000));
            std::printf("%lld\n", static_cast<long long>(bytes));
            return 0;
        }
        if (verb == QLatin1String("pdfs")) {
            QDir().mkpath(args[1]);
            for (int i = 0; i < args.value(2).toInt(); ++i) {
                QPdfWriter writer(args[1] + QStringLiteral("/%1.pdf").arg(i, 4, 10, QLatin1Char('0')));
                QPainter painter(&writer);
                for (int page = 0; page < std::max(1, args.value(3).toInt()); ++page) {
                    if (page > 0)
                        writer.newPage();
                    painter.drawText(200, 200, QStringLiteral("Document %1, page %2").arg(i + 1).arg(page + 1));
                }
            }
            return 0;
        }
        const WorkbenchOperation operation = verb == QLatin1String("zip")      ? WorkbenchOperation::zip
                                             : verb == QLatin1String("images") ? WorkbenchOperation::images
                                                                               : WorkbenchOperation::mergePDF;
        return preview(operation, args[1], args.mid(2));
    } catch (const WorkbenchFailure &failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
