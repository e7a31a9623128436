// The live sampler on its own, for the comparison with top and btop
// (bench/monitor_vs_top.sh): every figure sampled as while the monitor page
// is watched, every 2 s, for a number of seconds; then the process's own CPU
// time in milliseconds on standard output.
//
//   vesk-monitor-sampler --seconds 60
//   vesk-monitor-sampler --once      one sample of every figure as JSON
#include "foundation/Defaults.h"
#include "monitor/SystemMonitor.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

QJsonObject figures(const SystemMonitor &monitor)
{
    QJsonObject object{{"cpu", monitor.cpu()},
                       {"cpuUser", monitor.cpuUser()},
                       {"cpuSystem", monitor.cpuSystem()},
                       {"gpuAvailable", monitor.gpuAvailable()},
                       {"gpu", monitor.gpu()},
                       {"memory", monitor.memory()},
                       {"down", monitor.down()},
                       {"up", monitor.up()},
                       {"diskFree", monitor.diskFree()},
                       {"diskUsed", monitor.diskUsed()},
                       {"charging", monitor.charging()},
                       {"onAC", monitor.onAC()},
                       {"samples", int(monitor.history().size())}};
    if (monitor.temperature())
        object.insert("temperature", *monitor.temperature());
    if (monitor.battery())
        object.insert("battery", *monitor.battery());
    return object;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Never the user's own settings: the battery log would be written there.
    Defaults::useMemoryBackend();
    const QStringList args = app.arguments();
    const bool once = args.contains(QStringLiteral("--once"));
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    const int seconds = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 60;

    SystemMonitor monitor;
    monitor.setMainWindowShowsMonitor(true);
    if (once) {
        // The first pass only stores counters; the second, half a second on,
        // has rates.
        int applied = 0;
        QObject::connect(&monitor, &SystemMonitor::figuresChanged, &app, [&] {
            if (++applied == 1) {
                QTimer::singleShot(500, &app, [&] { monitor.tick(); });
                return;
            }
            std::printf("%s\n", QJsonDocument(figures(monitor)).toJson(QJsonDocument::Compact).constData());
            app.quit();
        });
        monitor.tick();
        return app.exec();
    }
    monitor.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int code = app.exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
                    + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    std::printf("%ld\n", ms);
    return code;
}
