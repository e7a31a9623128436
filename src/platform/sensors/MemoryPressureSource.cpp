/*
 * Turns the kernel's stall figures into a pressure level. kernelLevel() reads the whole file and
 * passes the text to levelFromStallFigures(), which takes the ten-second average from the two
 * lines through avg10(). An installed source is found through the atomic pointer.
 */
#include "platform/sensors/MemoryPressureSource.h"

#include <QFile>
#include <QList>
#include <atomic>

namespace platform {

namespace {

std::atomic<const MemoryPressureSource *> installed{nullptr};

// Share of stalled time, in percent, from which a line counts as pressed.
constexpr double stallThreshold = 10.0;

// "avg10=12.34" of a "some …" or "full …" line; absent when missing.
std::optional<double> avg10(const QByteArray &line)
{
    for (const QByteArray &field : line.split(' ')) {
        if (!field.startsWith("avg10="))
            continue;
        bool ok = false;
        // Skips the six characters of the prefix: "avg10=12.34" leaves "12.34".
        const double value = field.mid(6).toDouble(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> MemoryPressureSource::levelFromStallFigures(const QByteArray &text)
{
    std::optional<double> some;
    std::optional<double> full;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("some "))
            some = avg10(line);
        else if (line.startsWith("full "))
            full = avg10(line);
    }
    if (!some && !full)
        return std::nullopt;
    // The graver case is tested first: some 35 with full 12 gives 4, some 35 with full 3 gives 2.
    // A line that is missing counts as not pressed, provided the other was read.
    if (full && *full >= stallThreshold)
        return 4;
    if (some && *some >= stallThreshold)
        return 2;
    return 1;
}

std::optional<int> MemoryPressureSource::kernelLevel() const
{
    QFile file(QStringLiteral("/proc/pressure/memory"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return levelFromStallFigures(file.readAll());
}

const MemoryPressureSource &MemoryPressureSource::shared()
{
    static const MemoryPressureSource host;
    const MemoryPressureSource *own = installed.load();
    return own ? *own : host;
}

void MemoryPressureSource::install(const MemoryPressureSource *source)
{
    installed.store(source);
}

} // namespace platform
