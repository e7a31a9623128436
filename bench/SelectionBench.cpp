// The three steps that choose and check what a removal takes, each timed at
// n and at 10n items: the ratio of the times should stay near 10 (work that
// grows with the input, or with n·log n), far from the 100 of a square.
// Wall time and this process's processor time are both printed: on a
// shared, loaded machine the processor time is the one to compare. The
// program ends with status 1 when a step's processor-time ratio is over 12.
//
//   vesk-selection [scale]   scale multiplies every n (default 1)
//
// 1. Checking each removed duplicate (BigFileRemoval::Check::validate), over
//    n groups of two real files in a temporary folder, the second copy removed.
// 2. Choosing what a duplicate removal takes (selectedCandidates), over n
//    groups of three copies with two selected, plus files of their own; then
//    all that a change of selection works out (BigFileSelection::workOut:
//    the candidates, their bytes, what each category hides), and the order
//    by path a removal hands them over in, once per removal.
// 3. Grouping installer receipts (PackageScanner::makeGroup): one product
//    with n roots beside an installed one with n roots.
#include "apps/PackageScanner.h"
#include "foundation/FileSnapshot.h"
#include "storage/BigFileRemoval.h"
#include "storage/BigFileSelection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0; // this process's processor time: what a loaded machine does not inflate
};

double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Best of three runs: a busy machine slows some runs down.
Timing bestOf(const std::function<void()> &work)
{
    Timing best;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuNow();
        work();
        const Timing t{double(timer.nsecsElapsed()) / 1e6, cpuNow() - cpuStart};
        if (round == 0 || t.cpuMs < best.cpuMs)
            best = t;
    }
    return best;
}

constexpr double kMaxRatio = 12.0; // 10 times the input may take at most this many times as long

// Times the step at n and 10n; false when the processor time grew more than kMaxRatio times.
bool report(const char *name, int n, const std::function<std::function<void()>(int)> &prepare)
{
    const Timing small = bestOf(prepare(n));
    const Timing large = bestOf(prepare(10 * n));
    std::printf("%-34s n=%-6d %8.1f ms (cpu %8.1f)   10n=%-6d %8.1f ms (cpu %8.1f)   ratio %.1f (cpu %.1f)\n", name, n,
                small.wallMs, small.cpuMs, 10 * n, large.wallMs, large.cpuMs,
                small.wallMs > 0 ? large.wallMs / small.wallMs : 0.0,
                small.cpuMs > 0 ? large.cpuMs / small.cpuMs : 0.0);
    std::fflush(stdout);
    return small.cpuMs <= 0 || large.cpuMs / small.cpuMs <= kMaxRatio;
}

LargeFile copyAt(const QString &path, bool selected)
{
    LargeFile file;
    file.id = QUuid::createUuid();
    file.url = path;
    file.size = 1;
    file.selected = selected;
    file.snapshot = FileSnapshot::capture(path);
    if (file.snapshot) {
        file.modified = file.snapshot->modified;
        file.logicalSize = file.snapshot->logicalSize;
    }
    return file;
}

std::function<void()> validation(int groups)
{
    auto root = std::make_shared<QTemporaryDir>();
    QList<DuplicateGroup> list;
    QList<BigFileCandidate> candidates;
    for (int g = 0; g < groups; ++g) {
        const QString folder = root->filePath(QStringLiteral("d%1").arg(g / 500));
        QDir().mkpath(folder);
        DuplicateGroup group;
        group.id = QUuid::createUuid();
        for (int c = 0; c < 2; ++c) {
            const QString path = folder + QStringLiteral("/g%1-%2.bin").arg(g).arg(c);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("x");
            f.close();
            group.files.append(copyAt(path, c == 1));
        }
        const LargeFile &removed = group.files.at(1);
        candidates.append({removed.url, removed.size, removed.modified, removed.logicalSize, removed.snapshot});
        list.append(group);
    }
    const QHash<QString, BigFileCandidate> keyed = BigFileRemoval::Check::keyed(candidates);
    const QSet<QString> batch(keyed.keyBegin(), keyed.keyEnd());
    return [root, list, keyed, batch, candidates] {
        // Every copy has the same content: a digest that reads nothing.
        BigFileRemoval::Check check(keyed, list, batch, [](const QString &) { return std::optional<QString>("same"); });
        int refused = 0;
        for (const BigFileCandidate &candidate : candidates) {
            FileItem item;
            item.url = candidate.url;
            item.snapshot = candidate.snapshot;
            refused += check.validate(item) ? 1 : 0;
        }
        if (refused != 0)
            std::fprintf(stderr, "validate refused %d of %lld\n", refused, static_cast<long long>(candidates.size()));
    };
}

enum class SelectionStep { choose, facts, order };

std::function<void()> selectionStep(int groups, SelectionStep step)
{
    QList<DuplicateGroup> list;
    QList<BigFile> files;
    for (int g = 0; g < groups; ++g) {
        DuplicateGroup group;
        const QString folder = QStringLiteral("/Users/me/Data/d%1").arg(g / 100);
        for (int c = 0; c < 3; ++c) {
            LargeFile file;
            file.url = folder + QStringLiteral("/g%1-%2.bin").arg(g).arg(c);
            file.selected = c > 0;
            group.files.append(file);
        }
        list.append(group);
        BigFile own;
        own.url = folder + QStringLiteral("/big%1.mov").arg(g);
        own.selected = g % 2 == 0;
        files.append(own);
    }
    const auto same = [](const QString &url) { return url; };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<BigFileCandidate> chosen = BigFileRemoval::selectedCandidates(files, list, same);
    return [list, files, same, now, chosen, step] {
        qsizetype count = 0;
        switch (step) {
        case SelectionStep::choose:
            count = BigFileRemoval::selectedCandidates(files, list, same).size();
            break;
        case SelectionStep::facts:
            count = BigFileSelection::workOut(files, list, now, same).candidates.size();
            break;
        case SelectionStep::order:
            count = BigFileRemoval::inPathOrder(chosen).size();
            break;
        }
        if (count == 0)
            std::fprintf(stderr, "nothing chosen\n");
    };
}

std::function<void()> selection(int groups)
{
    return selectionStep(groups, SelectionStep::choose);
}
std::function<void()> selectionFacts(int groups)
{
    return selectionStep(groups, SelectionStep::facts);
}
std::function<void()> removalOrder(int groups)
{
    return selectionStep(groups, SelectionStep::order);
}

std::function<void()> grouping(int roots)
{
    PackageScanner::Draft gone;
    gone.key = QStringLiteral("com.vendor.gone");
    gone.status = PackageGroup::Status::leftover;
    PackageReceipt receipt;
    receipt.pkgID = QStringLiteral("com.vendor.gone.pkg");
    QSet<QString> installed;
    for (int r = 0; r < roots; ++r) {
        // Paths that do not exist: the work measured is the grouping itself.
        receipt.roots.append(QStringLiteral("/Library/Application Support/Gone/part%1").arg(r));
        installed.insert(QStringLiteral("/Library/Application Support/Kept/part%1").arg(r));
    }
    gone.pkgs.append(receipt);
    const QSet<QString> above = PackageScanner::foldersAbove(installed);
    return [gone, installed, above] {
        const PackageGroup group = PackageScanner::makeGroup(gone, installed, above, {});
        if (!group.leftovers.isEmpty())
            std::fprintf(stderr, "unexpected leftovers\n");
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    int over = 0;
    over += report("check removed duplicates (groups)", 1500 * scale, validation) ? 0 : 1;
    over += report("choose duplicate removal (groups)", 2000 * scale, selection) ? 0 : 1;
    over += report("selection change, all of it (groups)", 2000 * scale, selectionFacts) ? 0 : 1;
    over += report("order a removal by path (groups)", 2000 * scale, removalOrder) ? 0 : 1;
    over += report("group installer receipts (roots)", 1500 * scale, grouping) ? 0 : 1;
    if (over > 0)
        std::printf("%d of 5 steps took more than %.0f times as long at 10n (processor time)\n", over, kMaxRatio);
    return over > 0 ? 1 : 0;
}
