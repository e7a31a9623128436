// Runs one whole junk scan (base categories, leftovers, deep analysis and
// assembly) over the home folder named by $HOME and prints
//   <elapsed ms> <categories> <items> <bytes found>
// and then "<category id> <items> <bytes>" for each category that found something.
// With --items, each item follows as one line:
//   item <category id> <bytes> <selected 0/1> <blocked 0/1> <path>
// so that two builds' results can be compared item by item.
// The comparison script points $HOME at a generated home.

#include "cleaning/JunkModel.h"
#include "cleaning/OwnerTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool listItems = app.arguments().contains(QStringLiteral("--items"));
    OwnerTables::install(); // owners of the scanned caches, as the application has them
    QElapsedTimer timer;
    timer.start();
    const QList<JunkCategory> categories = JunkModel::runScan([](int, int, const QString &) {});
    const qint64 elapsed = timer.elapsed();
    qint64 items = 0, bytes = 0;
    for (const JunkCategory &c : categories) {
        items += c.items.size();
        for (const FileItem &i : c.items)
            bytes += i.size;
    }
    QTextStream out(stdout);
    out << elapsed << ' ' << categories.size() << ' ' << items << ' ' << bytes << '\n';
    // Then one line per category that found something: id, items, bytes.
    for (const JunkCategory &c : categories) {
        qint64 found = 0;
        for (const FileItem &i : c.items)
            found += i.size;
        if (!c.items.isEmpty())
            out << c.id << ' ' << c.items.size() << ' ' << found << '\n';
    }
    if (listItems) {
        for (const JunkCategory &c : categories)
            for (const FileItem &i : c.items)
                out << "item " << c.id << ' ' << i.size << ' ' << int(i.selected) << ' ' << int(bool(i.blockReason))
                    << ' ' << i.url << '\n';
    }
    return 0;
}
