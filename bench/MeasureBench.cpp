// The measuring walk beside du and gdu (see bench/measure.sh).
//   vesk-measure generate <folder> <files> <roots>   write the test tree
//   vesk-measure one <path>                          FS::allocatedSize, prints bytes
//   vesk-measure all <path>...                       FS::measureAll (width = count), prints the sum
// Sizes are printed as "<bytes> <status>" on one line; the time is the caller's to take.
#include "foundation/Defaults.h"
#include "foundation/FS.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <future>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A deterministic tree: <roots> sibling folders, each with nested folders
// three levels deep and files of mixed sizes (mostly small, some large),
// plus a few hard links and symbolic links.
int generate(const QString &folder, int files, int roots)
{
    quint64 state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const QByteArray payload(512, 'v');
    const int perRoot = files / roots;
    int made = 0;
    for (int r = 0; r < roots; ++r) {
        const QString root = QStringLiteral("%1/root%2").arg(folder).arg(r);
        for (int i = 0; i < perRoot; ++i) {
            const QString dir = QStringLiteral("%1/a%2/b%3/c%4").arg(root).arg(i % 7).arg(i % 13).arg(i % 29);
            if (i < 7 * 13 * 29)
                QDir().mkpath(dir);
            const QByteArray path = QFile::encodeName(dir + QStringLiteral("/f%1.dat").arg(i));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                return 1;
            const quint64 roll = next() % 1000;
            const qint64 size = roll < 5 ? 100'000 + qint64(next() % 150'000) : qint64(next() % 12'000);
            // Tiny files hold their bytes; larger ones get their blocks
            // allocated without writing them, which keeps generation quick.
            if (size <= 512) {
                if (size > 0 && ::write(fd, payload.constData(), size_t(size)) != size)
                    return 1;
            } else if (posix_fallocate(fd, 0, size) != 0) {
                return 1;
            }
            ::close(fd);
            ++made;
            if (i % 997 == 0)
                ::link(path.constData(), (path + ".hardlink").constData());
            if (i % 1009 == 0)
                ::symlink(path.constData(), (path + ".symlink").constData());
        }
    }
    QTextStream(stdout) << made << " files in " << roots << " roots\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Defaults::useMemoryBackend(); // never the user's settings
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() >= 5 && args[1] == QLatin1String("generate"))
        return generate(args[2], args[3].toInt(), args[4].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("one")) {
        // From a worker, as the product measures: the walk takes budget slots
        // there and shares a large tree out.
        const QString path = args[2];
        const FS::Measurement m = std::async(std::launch::async, [path] { return FS::allocatedSize(path); }).get();
        out << m.bytes << ' ' << int(m.status) << '\n';
        return m.status == FS::Measurement::Status::complete ? 0 : 1;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("all")) {
        const QStringList paths = args.mid(2);
        const auto results = FS::measureAll(paths, int(paths.size()));
        qint64 total = 0;
        int worst = 0;
        for (const auto &m : results) {
            total += m.bytes;
            worst = std::max(worst, int(m.status));
        }
        out << total << ' ' << worst << '\n';
        return worst == 0 ? 0 : 1;
    }
    QTextStream(stderr) << "usage: vesk-measure generate <folder> <files> <roots> | one <path> | all <path>...\n";
    return 2;
}
