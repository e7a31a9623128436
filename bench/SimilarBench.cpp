// The similar-photo search for bench/similar_vs_findimagedupes.sh.
//   vesk-similar generate <dir> <scenes>   pictures in <dir>; prints the planted
//                                          groups, one sorted, tab-separated line each
//   vesk-similar search <dir>              the groups found at the default
//                                          strictness, in the same form
#include "PhotoFixtures.h"
#include "photos/PixelFeaturePrinter.h"
#include "photos/SimilarPhotos.h"

#include <QDir>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

namespace {

// Sorts the paths within each group and then the finished lines, so the text no longer depends on
// the order in which groups were made or found. That lets the planted groups and the search's
// groups be compared line by line. The list is taken by value, so the sorting leaves the caller's
// groups alone.
void printGroups(QList<QStringList> groups)
{
    QStringList lines;
    for (QStringList &group : groups) {
        group.sort();
        lines << group.join(u'\t');
    }
    lines.sort();
    QTextStream out(stdout);
    for (const QString &line : std::as_const(lines))
        out << line << '\n';
}

int generate(const QString &dir, int scenes)
{
    QDir().mkpath(dir);
    QList<QStringList> planted;
    for (int s = 0; s < scenes; ++s) {
        // Originals take the numbers from 0 up and the singles take 100000 + s, so the two ranges
        // stay apart for up to 100000 scenes.
        const QImage original = PhotoFixtures::noisy(s, QSize(640, 480));
        // Padding to four digits keeps text order equal to scene order up to 9999: scene 7 becomes
        // s0007.
        const QString base = QStringLiteral("%1/s%2").arg(dir).arg(s, 4, 10, QLatin1Char('0'));
        QStringList group = {base + QStringLiteral("-a.jpg"), base + QStringLiteral("-b.jpg"),
                             base + QStringLiteral("-c.png"), base + QStringLiteral("-d.jpg")};
        PhotoFixtures::save(original, group[0], 92);
        PhotoFixtures::save(original, group[1], 60);
        // 320 by 240 is exactly half of each side, so ignoring the aspect ratio distorts nothing
        // here.
        PhotoFixtures::save(original.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), group[2]);
        PhotoFixtures::save(PhotoFixtures::brightened(original, 20), group[3], 85);
        // Only the four variants are recorded. The single saved next appears in no printed line,
        // so a search that puts it into a group gives a differing result.
        planted << group;
        // A single: a scene of its own.
        PhotoFixtures::save(PhotoFixtures::noisy(100000 + s, QSize(640, 480)),
                            QStringLiteral("%1/single%2.jpg").arg(dir).arg(s, 4, 10, QLatin1Char('0')), 88);
    }
    printGroups(planted);
    return 0;
}

int search(const QString &dir)
{
    const PixelFeaturePrinter printer;
    const SimilarPhotos::Result result = SimilarPhotos::analyze({dir}, 0.30f, {}, printer);
    QList<QStringList> groups;
    for (const SimilarPhotos::Group &group : result.groups) {
        QStringList paths;
        for (const SimilarPhotos::Photo &photo : group.photos)
            paths << photo.url;
        groups << paths;
    }
    printGroups(groups);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as an argument, hence 4 for a mode with two values. A scene
    // count that is not a number is read as 0 and plants nothing.
    if (args.size() == 4 && args[1] == QLatin1String("generate"))
        return generate(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("search"))
        return search(args[2]);
    QTextStream(stderr) << "usage: vesk-similar generate <dir> <scenes> | search <dir>\n";
    return 2;
}
