// De-duplicating the items of one removal run: canonical keys, then dropping
// every item that lies inside another selected one. 100,000 items in 1,000
// real folders; one folder in ten is itself selected (its files are then
// covered) and one item in a hundred is listed twice.
#include "foundation/FS.h"
#include "foundation/OutermostPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QStringList makeSelection(const QTemporaryDir &root, int folders, int perFolder)
{
    QStringList paths;
    paths.reserve(folders * (perFolder + 2));
    for (int f = 0; f < folders; ++f) {
        const QString folder = root.filePath(QStringLiteral("Library/Caches/app%1/Cache/data").arg(f));
        QDir().mkpath(folder);
        if (f % 10 == 0)
            paths.append(folder);
        for (int i = 0; i < perFolder; ++i) {
            paths.append(folder + QStringLiteral("/f_%1.bin").arg(i));
            if (i % 100 == 0)
                paths.append(folder + QStringLiteral("/f_%1.bin").arg(i));
        }
    }
    // Arrival order is the scanners' and not sorted.
    std::reverse(paths.begin(), paths.end());
    return paths;
}

void BM_Dedupe100k(benchmark::State &state)
{
    QTemporaryDir root;
    const QStringList paths = makeSelection(root, 1000, 100);
    qsizetype kept = 0;
    for (auto _ : state) {
        const QList<qsizetype> result = outermostPaths(paths);
        kept = result.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["items"] = double(paths.size());
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_Dedupe100k)->Unit(benchmark::kMillisecond);

// For comparison: only the keys, one FS::canonicalPath per item, as a plain
// per-item loop would compute them.
void BM_CanonicalPathPerItem100k(benchmark::State &state)
{
    QTemporaryDir root;
    const QStringList paths = makeSelection(root, 1000, 100);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &path : paths)
            total += FS::canonicalPath(path).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CanonicalPathPerItem100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
