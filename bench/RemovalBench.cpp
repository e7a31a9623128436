// The deletion engine's per-item pass beside rm (see bench/removal_vs_rm.sh).
//   vesk-remove generate <folder> <folders> <per folder> unique|repeated
//       writes <folders> × <per folder> small files and prints their paths, one
//       a line; "repeated" gives every folder the same <per folder> names
//   vesk-remove trash|permanent <list>
//       removes the files named in <list> as one item each through
//       DeletionEngine::remove and prints "<µs of the pass> <removed> <failed>"
// The home (and so the Trash) is $HOME: the script points it at a temporary one.
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

namespace {

int generate(const QString &folder, int folders, int perFolder, bool repeated)
{
    const QByteArray payload(64, 'r');
    QTextStream out(stdout);
    for (int d = 0; d < folders; ++d) {
        const QString dir = QStringLiteral("%1/d%2").arg(folder).arg(d);
        if (!QDir().mkpath(dir))
            return 1;
        for (int i = 0; i < perFolder; ++i) {
            const QString path = repeated ? QStringLiteral("%1/item-%2.dat").arg(dir).arg(i)
                                          : QStringLiteral("%1/item-%2-%3.dat").arg(dir).arg(d).arg(i);
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, payload.constData(), size_t(payload.size())) != payload.size())
                return 1;
            ::close(fd);
            out << path << '\n';
        }
    }
    return 0;
}

int remove(DeleteMode mode, const QString &list)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QList<FileItem> items;
    while (!file.atEnd()) {
        FileItem item;
        item.url = QString::fromUtf8(file.readLine()).trimmed();
        if (item.url.isEmpty())
            continue;
        item.snapshot = FileSnapshot::capture(item.url);
        item.size = item.snapshot ? item.snapshot->logicalSize : 0;
        items.append(item);
    }
    const QStringList exclusions = DeletionEngine::userExclusions();
    const CancelFlag cancel;
    QElapsedTimer timer;
    timer.start();
    const DeletionEngine::RemovalOutcome outcome = DeletionEngine::remove(items, mode, cancel, exclusions, {});
    const qint64 elapsed = timer.nsecsElapsed() / 1000;
    QTextStream(stdout) << elapsed << ' ' << outcome.removed.size() << ' ' << outcome.failures.size() << '\n';
    return outcome.removed.size() == items.size() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Defaults::useMemoryBackend(); // never the user's settings
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("generate"))
        return generate(args[2], args[3].toInt(), args[4].toInt(), args[5] == QLatin1String("repeated"));
    if (args.size() == 3 && (args[1] == QLatin1String("trash") || args[1] == QLatin1String("permanent")))
        return remove(args[1] == QLatin1String("trash") ? DeleteMode::trash : DeleteMode::permanent, args[2]);
    QTextStream(stderr) << "usage: vesk-remove generate <folder> <folders> <per folder> unique|repeated"
                           " | trash|permanent <list>\n";
    return 2;
}
