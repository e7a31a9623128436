// Writes a generated Mac-like home for the comparison scripts:
//   vesk-gen-home <folder> <files> [seed] [payload bytes]
// or, with --try-out, one where every page that lists only big items (AI
// runtimes, media, build folders, large files) has something to show:
//   vesk-gen-home --try-out <folder> <files> [seed]
// or, with --linux, a Linux home after the XDG base directories:
//   vesk-gen-home --linux <folder> <files> [seed] [largest file bytes]
#include "fixtures/LinuxHomeGenerator.h"
#include "fixtures/MacHomeGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool linuxHome = args.removeAll(QStringLiteral("--linux")) > 0;
    const bool tryOut = args.removeAll(QStringLiteral("--try-out")) > 0;
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: vesk-gen-home [--linux | --try-out] <folder> <files> [seed] [payload bytes]\n";
        return 2;
    }
    if (linuxHome) {
        fixtures::LinuxHomeOptions options;
        options.files = args[2].toInt();
        if (args.size() > 3)
            options.seed = args[3].toUInt();
        if (args.size() > 4)
            options.maxFileBytes = args[4].toInt();
        const auto m = fixtures::generateLinuxHome(args[1], options);
        QTextStream out(stdout);
        out << "files " << m.files << " bytes " << m.bytes << " caches " << m.appCaches.size() << " browsers "
            << m.browserCaches.size() << " trash " << m.trashItems.size() << "\n";
        out << "running " << m.runningProgram << ' ' << m.runningCache << "\n";
        for (const QString &place : m.protectedPlaces)
            out << "protected " << place << "\n";
        return 0;
    }
    fixtures::MacHomeOptions options;
    options.files = args[2].toInt();
    if (args.size() > 3)
        options.seed = args[3].toUInt();
    if (tryOut) {
        // Just above each page's smallest listed size: 1 MiB for caches and
        // installers, 10 MiB for build folders, 50 MiB for AI runtimes and
        // media, 100 MB for the large-files page.
        constexpr qint64 kMiB = 1024 * 1024;
        options.payloadBytes = 2 * kMiB;
        options.artefactBytes = 11 * kMiB;
        options.aiRuntimeBytes = 53 * kMiB;
        options.mediaBytes = 53 * kMiB;
        options.largeFileBytes = 101 * kMiB;
    }
    if (args.size() > 4)
        options.payloadBytes = args[4].toLongLong();
    const auto m = fixtures::generateMacHome(args[1], options);
    QTextStream(stdout) << "files " << m.files << " folders " << m.folders << " bytes " << m.bytes << " runtimes "
                        << m.aiRuntimes.size() << " media " << m.media.size() << " large " << m.largeFiles.size()
                        << " projects " << m.projects.size() << " artefacts " << m.artefacts.size() << "\n";
    return 0;
}
