// The disk speed test on its own, for the comparison with fio and dd
// (bench/disk_speed_vs_fio.sh): one run in a folder, its write and read
// speeds in MB/s on standard output.
//
//   vesk-disk-speed <folder> [bytes]     bytes: 1 GiB when left out
#include "monitor/DiskSpeed.h"

#include <QString>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vesk-disk-speed <folder> [bytes]\n");
        return 2;
    }
    const qint64 bytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024LL * 1024 * 1024;
    const DiskHealth::SpeedOutcome outcome = DiskHealth::speedTest(QString::fromLocal8Bit(argv[1]), bytes, {});
    if (const auto *speed = std::get_if<DiskHealth::Speed>(&outcome)) {
        std::printf("%.1f %.1f\n", speed->writeMBps, speed->readMBps);
        return 0;
    }
    const DiskHealth::SpeedError error = std::get<DiskHealth::SpeedError>(outcome);
    std::fprintf(stderr, "%s\n",
                 error == DiskHealth::SpeedError::noSpace ? "not enough free space" : "cannot write there");
    return 1;
}
