// The storage walkers for the comparison scripts (bench/storage_*.sh):
//   vesk-storage map <folder>                 the space map of one folder: "<bytes>\t<path>" per child
//   vesk-storage large <root> <min bytes>      large files: one path per line
//   vesk-storage dupes <min bytes> <root>...   duplicate groups: the paths of a group
//                                              tab-separated, one group per line
// Lines come in the finder's order, written as they go, so that the process
// holds what the finder holds and no sorted copy besides: the scripts sort.
// The time is the caller's to take.
// The duplicate finder runs on the program's thread, as it runs off the
// application's thread when the page asks: it needs no application object,
// whose set-up (about 1 MiB of Qt's pages) would count beside jdupes'.
#include "foundation/Defaults.h"
#include "storage/DiskMapScanner.h"
#include "storage/DuplicateFinder.h"
#include "storage/LargeFileFinder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    Defaults::useMemoryBackend();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    const QString mode = args.value(1);
    if (mode == QLatin1String("dupes") && args.size() >= 4) {
        const auto s = DuplicateFinder::find(args.mid(3), args[2].toLongLong());
        // The paths as their bytes on disk, through stdio's buffer.
        for (const DuplicateGroup &g : s.groups) {
            for (qsizetype i = 0; i < g.files.size(); ++i) {
                const QByteArray path = QFile::encodeName(g.files[i].url);
                if (i)
                    std::fputc('\t', stdout);
                std::fwrite(path.constData(), 1, size_t(path.size()), stdout);
            }
            std::fputc('\n', stdout);
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (mode == QLatin1String("map") && args.size() == 3) {
        const auto r = DiskMapScanner::shared().scanNow(args[2], true);
        QTextStream out(stdout);
        for (const DiskNode &n : r.nodes)
            out << n.size << '\t' << n.url << '\n';
        return r.coverage.isEmpty() ? 0 : 1;
    }
    if (mode == QLatin1String("large") && args.size() == 4) {
        // Off the application's thread, as the page runs it: the walk shares
        // itself out under the I/O budget.
        const auto s = LargeFileFinder::scan(args[2], args[3].toLongLong(), std::nullopt).result();
        QTextStream out(stdout);
        for (const LargeFile &f : s.files)
            out << f.url << '\n';
        return 0;
    }
    QTextStream(stderr)
        << "usage: vesk-storage map <folder> | large <root> <min bytes> | dupes <min bytes> <root>...\n";
    return 2;
}
