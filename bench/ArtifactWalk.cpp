// Times the project-artefact search on given roots:
//   vesk-artifact-walk <runs> <root>...
// Prints the number of artefact folders found and the median time of the runs.
#include "cleaning/ArtifactSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: vesk-artifact-walk <runs> <root>...\n";
        return 2;
    }
    const int runs = std::max(1, args[1].toInt());
    const QStringList roots = args.mid(2);
    std::vector<double> times;
    qsizetype found = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        found = DeepScanner::findArtifacts(roots, 6, 15).size();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "found " << found << " median_ms " << times[times.size() / 2] << "\n";
    return 0;
}
