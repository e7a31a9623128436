/*
 * Measures a disk by writing random blocks to a new file, flushing it, then reading it back,
 * timing the two phases apart. Space, buffer and cancellation are checked before the file is
 * created, and a guard object removes the file on each return after that. Cancellation comes from
 * the calling thread's task and is polled between blocks. A failure before reading starts gives an
 * error, while a read that stops early still gives a speed.
 */
#include "monitor/DiskSpeed.h"

#include "foundation/Clock.h"
#include "foundation/Task.h"
#include "platform/volumes/Volumes.h"

#include <QDir>
#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace DiskHealth {

namespace {

// aligned_alloc wants a size that is a multiple of the alignment; speedBlockBytes is 2048 times
// this value.
constexpr std::size_t kAlignment = 4096;

struct FreeDeleter
{
    // Memory from aligned_alloc must go back through free, not delete.
    void operator()(char *p) const { std::free(p); }
};

double seconds(qint64 ms)
{
    // At least one millisecond, so a phase too short for the clock does not divide by zero.
    return std::max(double(ms) / 1000.0, 0.001);
}

// Whatever way the run ends, the file goes.
struct RemoveOnExit
{
    platform::SpeedTestFile &file;
    ~RemoveOnExit() { file.remove(); }
};

} // namespace

QString speedTestFileName()
{
    return QStringLiteral(".pemmo-speedtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

SpeedOutcome speedTest(const QString &volume, qint64 bytes, const std::function<void(double)> &progress)
{
    platform::SpeedTestFile file;
    return speedTest(volume, bytes, progress, file);
}

SpeedOutcome speedTest(const QString &volume, qint64 bytes, const std::function<void(double)> &progress,
                       platform::SpeedTestFile &file)
{
    if (bytes < 1)
        return SpeedError::cannotWrite;
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(volume);
    const qint64 available = capacity.ok ? capacity.available.value_or(0) : 0;
    // The division comes first so that 3 * bytes cannot overflow. An unreadable capacity counts as
    // 0 free, and exactly three times the size is still refused.
    if (bytes > std::numeric_limits<qint64>::max() / 3 || 3 * bytes >= available)
        return SpeedError::noSpace;

    const QString path = QDir(volume).filePath(speedTestFileName());
    const std::unique_ptr<char, FreeDeleter> buffer(
        static_cast<char *>(std::aligned_alloc(kAlignment, speedBlockBytes)));
    if (!buffer)
        return SpeedError::cannotWrite;
    // Random bytes: nothing on the way can compress them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(buffer.get()), speedBlockBytes / 4);
    const auto report = [&progress](double value) {
        if (progress)
            progress(value);
    };

    // Stopped while the free space was read: nothing is made.
    if (Task::isCancelled())
        return SpeedError::cancelled;
    // Set up before create, so a file left by a create that fails partway is removed too.
    RemoveOnExit removal{file};
    if (!file.create(path))
        return SpeedError::cannotWrite;
    const Clock &clock = Clock::shared();
    qint64 started = clock.monotonicMs();
    qint64 written = 0;
    while (written < bytes) {
        if (Task::isCancelled())
            return SpeedError::cancelled;
        const qint64 n = file.write(buffer.get(), speedBlockBytes);
        if (n < 1)
            return SpeedError::cannotWrite;
        written += n;
        // Whole blocks can overshoot: a 10 MiB test may write 16 MiB, and the cap keeps this
        // phase's progress at 0.5.
        report(std::min(1.0, double(written) / double(bytes)) * 0.5);
    }
    // The flush and the close belong to the write time.
    if (!file.finishWriting())
        return SpeedError::cannotWrite;
    const qint64 writeMs = clock.monotonicMs() - started;

    if (!file.openForReading())
        return SpeedError::cannotWrite;
    started = clock.monotonicMs();
    qint64 read = 0;
    while (read < bytes) {
        if (Task::isCancelled())
            return SpeedError::cancelled;
        const qint64 n = file.read(buffer.get(), speedBlockBytes);
        // A read error or an early end: the speed rests on what was read.
        if (n < 1)
            break;
        read += n;
        report(0.5 + std::min(1.0, double(read) / double(bytes)) * 0.5);
    }
    file.close();
    const qint64 readMs = clock.monotonicMs() - started;
    // Writing 1 GiB in 500 ms gives 1073.74 / 0.5, about 2147 MB/s. If the first read fails, the
    // read speed is 0.
    return Speed{double(bytes) / 1e6 / seconds(writeMs), double(read) / 1e6 / seconds(readMs)};
}

} // namespace DiskHealth
