/*
 * Reads processor ticks, network totals, graphics load, temperature and battery state from the
 * kernel's text files below two root folders. The small helpers at the top turn an unreadable file
 * into an absent or empty value, so a reader skips that source and tries the next. Only the
 * processor reading keeps a descriptor open between calls, guarded by m_statLock; the other files
 * are opened afresh each time. Battery questions go to UPower first where m_upower exists and fall
 * back to sysfs when it gives no reading.
 */
#include "platform/sensors/LinuxMachineSensors.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The whole of a small kernel file (at most 4 KiB); absent when unreadable.
std::optional<QByteArray> readSmall(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[4096];
    ssize_t size;
    do {
        // A signal can interrupt the read before any byte arrives; that is no failure, so it is
        // repeated. There is no loop for more data, so longer text is cut at the buffer's size.
        size = ::read(fd, buffer, sizeof buffer);
    } while (size < 0 && errno == EINTR);
    ::close(fd);
    if (size < 0)
        return std::nullopt;
    // Dropping the final newline is what lets callers compare the text exactly, as with "Battery"
    // or "Discharging".
    return QByteArray(buffer, size).trimmed();
}

std::optional<qint64> readNumber(const QString &path)
{
    const std::optional<QByteArray> text = readSmall(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    // Empty text, trailing words and numbers too large for 64 bits all end up absent, not 0.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString readText(const QString &path)
{
    // A missing file and an empty one both give an empty string; temperature() relies on this for
    // sensors without a label.
    return QString::fromUtf8(readSmall(path).value_or(QByteArray()));
}

// The names in a folder, without "." and ".."; absent when it cannot be listed.
std::optional<QStringList> listFolder(const QString &path)
{
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    // readdir promises no order. Sorting makes the readers that take the first match pick the same
    // device each time. The order is by character, so "card10" comes before "card2".
    names.sort();
    return names;
}

// Reads one number and moves the cursor past it; on failure, overflow included, the result is
// false and the line is given up by the caller.
bool parseUnsigned(const char *&cursor, const char *end, quint64 &value)
{
    // std::from_chars does not skip blanks itself, and the "cpu" line has two after its name.
    while (cursor < end && *cursor == ' ')
        ++cursor;
    const auto [next, error] = std::from_chars(cursor, end, value);
    if (error != std::errc() || next == cursor)
        return false;
    cursor = next;
    return true;
}

// The list must not be empty, or this divides zero by zero; callers check first.
double average(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

} // namespace

LinuxMachineSensors::LinuxMachineSensors(QString procRoot, QString sysRoot)
    : m_proc(std::move(procRoot))
    , m_sys(std::move(sysRoot))
{
    // Fixture trees stand alone; the system's readers ask UPower first.
    if (m_sys == QLatin1String("/sys"))
        m_upower = std::make_unique<UPowerBattery>();
}

// Asks UPower at the given address whatever the sysfs root is, unlike the constructor above.
LinuxMachineSensors::LinuxMachineSensors(QString procRoot, QString sysRoot, const QString &upowerAddress)
    : m_proc(std::move(procRoot))
    , m_sys(std::move(sysRoot))
    , m_upower(std::make_unique<UPowerBattery>(upowerAddress))
{
}

LinuxMachineSensors::~LinuxMachineSensors()
{
    if (m_statFd >= 0)
        ::close(m_statFd);
}

std::optional<CpuTicks> LinuxMachineSensors::parseCpuLine(const char *text, size_t size)
{
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice"
    const char *cursor = text;
    const char *end = text + size;
    // The blank after "cpu" tells the line for the whole machine from those of single cores, such
    // as "cpu0".
    if (size < 4 || std::string_view(text, 4) != "cpu ")
        return std::nullopt;
    cursor += 4;
    // Seven fields are required and the rest ignored. The kernel already counts guest time within
    // user and nice, so adding it would count it twice.
    quint64 fields[7] = {};
    for (quint64 &field : fields) {
        if (!parseUnsigned(cursor, end, field))
            return std::nullopt;
    }
    CpuTicks ticks;
    ticks.user = fields[0];
    ticks.nice = fields[1];
    // Interrupt time joins system and waiting for I/O joins idle. "cpu  10 1 5 80 4 2 3" gives
    // user 10, nice 1, system 5 + 2 + 3 = 10 and idle 80 + 4 = 84.
    ticks.system = fields[2] + fields[5] + fields[6];
    ticks.idle = fields[3] + fields[4];
    return ticks;
}

std::optional<CpuTicks> LinuxMachineSensors::cpuTicks() const
{
    // Covers the first open, so two threads calling at once cannot both open the file and lose a
    // descriptor.
    QMutexLocker lock(&m_statLock);
    // A failed open leaves the descriptor negative, so the next call tries again.
    if (m_statFd < 0) {
        m_statFd = ::open(QFile::encodeName(m_proc + QStringLiteral("/stat")).constData(), O_RDONLY | O_CLOEXEC);
        if (m_statFd < 0)
            return std::nullopt;
    }
    // The first line is all we need; it fits in a few hundred bytes.
    char buffer[512];
    ssize_t size;
    do {
        // Reading at offset 0 gets fresh figures from the kept descriptor each time, with no file
        // position to rewind.
        size = ::pread(m_statFd, buffer, sizeof buffer, 0);
    } while (size < 0 && errno == EINTR);
    if (size <= 0)
        return std::nullopt;
    const char *newline = static_cast<const char *>(memchr(buffer, '\n', size_t(size)));
    return parseCpuLine(buffer, newline ? size_t(newline - buffer) : size_t(size));
}

std::optional<NetworkTotals> LinuxMachineSensors::networkTotals() const
{
    const QString root = m_sys + QStringLiteral("/class/net/");
    const std::optional<QStringList> names = listFolder(root);
    if (!names)
        return std::nullopt;
    NetworkTotals totals;
    for (const QString &name : *names) {
        // Loopback traffic never leaves the machine and is not network use.
        if (name.startsWith(QLatin1String("lo")))
            continue;
        // Both counters must be readable, so an interface adds both directions or neither. The
        // sums can fall between two calls when an interface disappears, which matters to a caller
        // that takes differences.
        const std::optional<qint64> rx = readNumber(root + name + QStringLiteral("/statistics/rx_bytes"));
        const std::optional<qint64> tx = readNumber(root + name + QStringLiteral("/statistics/tx_bytes"));
        // An interface that went away while listing counts for nothing.
        if (!rx || !tx || *rx < 0 || *tx < 0)
            continue;
        totals.rx += quint64(*rx);
        totals.tx += quint64(*tx);
    }
    return totals;
}

std::optional<GpuStats> LinuxMachineSensors::gpuStats() const
{
    const QString root = m_sys + QStringLiteral("/class/drm/");
    for (const QString &name : listFolder(root).value_or(QStringList())) {
        // cardN only; "card0-eDP-1" and the like are the card's connectors.
        if (!name.startsWith(QLatin1String("card")) || name.contains(QLatin1Char('-')))
            continue;
        // A card whose driver offers no such file is passed over; the first one in name order that
        // has it answers for the machine.
        const std::optional<qint64> busy = readNumber(root + name + QStringLiteral("/device/gpu_busy_percent"));
        if (!busy || *busy < 0)
            continue;
        // Percent becomes a fraction: 37 gives 0.37, and anything above 100 gives 1.
        const double device = double(std::min<qint64>(*busy, 100)) / 100.0;
        return GpuStats{device, device, 0.0};
    }
    return std::nullopt;
}

// Sorts the readings by how surely they belong to the processor and answers from the best group
// that has any: package sensors, then cores, then the warmest of all. Thermal zones are consulted
// only when no hwmon reading was usable.
std::optional<double> LinuxMachineSensors::temperature() const
{
    const QString root = m_sys + QStringLiteral("/class/hwmon/");
    std::vector<double> die, core, all;
    for (const QString &chip : listFolder(root).value_or(QStringList())) {
        const QString folder = root + chip + QLatin1Char('/');
        const QString chipName = readText(folder + QStringLiteral("name"));
        const bool processorChip = chipName.contains(QLatin1String("cpu"), Qt::CaseInsensitive)
                                   || chipName.contains(QLatin1String("soc"), Qt::CaseInsensitive);
        for (const QString &file : listFolder(folder).value_or(QStringList())) {
            if (!file.startsWith(QLatin1String("temp")) || !file.endsWith(QLatin1String("_input")))
                continue;
            const std::optional<qint64> milli = readNumber(folder + file);
            if (!milli)
                continue;
            // The kernel reports thousandths of a degree: 45000 is 45.0.
            const double celsius = double(*milli) / 1000.0;
            // Both bounds are excluded. A sensor stuck at 0 is dropped here and cannot pull an
            // average down.
            if (!(celsius > 5.0 && celsius < 130.0))
                continue;
            all.push_back(celsius);
            // The label sits beside the reading: temp1_input is described by temp1_label.
            QString labelFile = file;
            labelFile.replace(QLatin1String("_input"), QLatin1String("_label"));
            const QString label = readText(folder + labelFile);
            // Tctl and Tdie are labels of the k10temp driver, "Package id 0" is one of coretemp. A
            // sensor without a label counts as a core only when its chip's name points to the
            // processor.
            if (label == QLatin1String("Tctl") || label == QLatin1String("Tdie")
                || label.startsWith(QLatin1String("Package id")))
                die.push_back(celsius);
            else if (label.startsWith(QLatin1String("Core")) || (label.isEmpty() && processorChip))
                core.push_back(celsius);
        }
    }
    // Two packages at 60 and 70 degrees give 65.
    if (!die.empty())
        return average(die);
    if (!core.empty())
        return average(core);
    // None of these is known to be the processor, so the warmest is taken; averaging unrelated
    // parts would hide a hot one.
    if (!all.empty())
        return *std::max_element(all.begin(), all.end());
    // Without hardware monitors, the kernel's thermal zones: the processor
    // package's zone when there is one, else the warmest.
    const QString zones = m_sys + QStringLiteral("/class/thermal/");
    std::vector<double> package, zoneAll;
    for (const QString &zone : listFolder(zones).value_or(QStringList())) {
        if (!zone.startsWith(QLatin1String("thermal_zone")))
            continue;
        const std::optional<qint64> milli = readNumber(zones + zone + QStringLiteral("/temp"));
        if (!milli)
            continue;
        const double celsius = double(*milli) / 1000.0;
        if (!(celsius > 5.0 && celsius < 130.0))
            continue;
        zoneAll.push_back(celsius);
        const QString type = readText(zones + zone + QStringLiteral("/type"));
        // The zone type "x86_pkg_temp", for example, matches by "pkg".
        if (type.contains(QLatin1String("pkg"), Qt::CaseInsensitive)
            || type.contains(QLatin1String("cpu"), Qt::CaseInsensitive))
            package.push_back(celsius);
    }
    if (!package.empty())
        return average(package);
    if (!zoneAll.empty())
        return *std::max_element(zoneAll.begin(), zoneAll.end());
    return std::nullopt;
}

// Gives the folder with its closing slash, so callers append the file name directly, or an empty
// string when there is no battery.
QString LinuxMachineSensors::batteryFolder() const
{
    const QString root = m_sys + QStringLiteral("/class/power_supply/");
    for (const QString &name : listFolder(root).value_or(QStringList())) {
        const QString folder = root + name + QLatin1Char('/');
        if (readText(folder + QStringLiteral("type")) != QLatin1String("Battery"))
            continue;
        // Scope "Device" marks the battery of a peripheral, such as a wireless mouse. A battery
        // without a scope file reads as empty text and is accepted.
        if (readText(folder + QStringLiteral("scope")) == QLatin1String("Device"))
            continue;
        return folder;
    }
    return QString();
}

BatteryReading LinuxMachineSensors::battery() const
{
    if (m_upower) {
        if (const std::optional<UPowerBattery::Reading> reading = m_upower->read())
            return reading->battery;
    }
    return sysfsBattery();
}

std::optional<qint64> LinuxMachineSensors::batterySecondsLeft() const
{
    if (m_upower) {
        // Once UPower gives a reading, its secondsLeft is final; sysfs is asked only when there is
        // no reading at all.
        if (const std::optional<UPowerBattery::Reading> reading = m_upower->read())
            return reading->secondsLeft;
    }
    return sysfsSecondsLeft();
}

BatteryReading LinuxMachineSensors::sysfsBattery() const
{
    BatteryReading reading;
    const QString folder = batteryFolder();
    if (folder.isEmpty())
        return reading;
    // An unreadable capacity leaves the level at its default, while the rest of the reading is
    // still filled in.
    if (const std::optional<qint64> capacity = readNumber(folder + QStringLiteral("capacity")))
        reading.level = int(std::clamp<qint64>(*capacity, 0, 100));
    const QString status = readText(folder + QStringLiteral("status"));
    reading.charging = status == QLatin1String("Charging");

    // External power: a mains or USB supply that says it is online; without
    // such a supply, the battery's own status tells.
    const QString root = m_sys + QStringLiteral("/class/power_supply/");
    bool sawSupply = false;
    bool online = false;
    for (const QString &name : listFolder(root).value_or(QStringList())) {
        const QString type = readText(root + name + QStringLiteral("/type"));
        if (type != QLatin1String("Mains") && !type.startsWith(QLatin1String("USB")))
            continue;
        const std::optional<qint64> value = readNumber(root + name + QStringLiteral("/online"));
        if (!value)
            continue;
        // Set only after "online" was read, so a supply that does not tell its state leaves the
        // decision to the battery's status.
        sawSupply = true;
        online = online || *value == 1;
    }
    // A "Full" battery with no such supply listed counts as on external power; with a supply that
    // reports 0 it does not.
    reading.onAC = sawSupply ? online : status != QLatin1String("Discharging");
    return reading;
}

std::optional<qint64> LinuxMachineSensors::sysfsSecondsLeft() const
{
    const QString folder = batteryFolder();
    if (folder.isEmpty() || readText(folder + QStringLiteral("status")) != QLatin1String("Discharging"))
        return std::nullopt;
    // Zero or a negative time is taken as unknown and leads on to the calculation below.
    if (const std::optional<qint64> seconds = readNumber(folder + QStringLiteral("time_to_empty_now"));
        seconds && *seconds > 0)
        return seconds;
    // Energy over power (µWh / µW) or charge over current (µAh / µA), in hours.
    const auto hoursLeft = [&folder](const char *amount, const char *rate) -> std::optional<qint64> {
        const std::optional<qint64> left = readNumber(folder + QLatin1String(amount));
        const std::optional<qint64> flow = readNumber(folder + QLatin1String(rate));
        if (!left || !flow || *left <= 0 || *flow == 0)
            return std::nullopt;
        // Some drivers report the discharge rate as negative, hence the absolute value. 30000000
        // µWh at 10000000 µW is 3 hours, or 10800 seconds. A rate of zero was refused above, as it
        // would divide by zero.
        return qint64(double(*left) / double(std::abs(*flow)) * 3600.0);
    };
    if (const std::optional<qint64> seconds = hoursLeft("energy_now", "power_now"))
        return seconds;
    // Reached when either energy figure is missing or unusable; the two pairs are never mixed,
    // since their units differ.
    return hoursLeft("charge_now", "current_now");
}

std::optional<int> LinuxMachineSensors::batteryCycleCount() const
{
    const QString folder = batteryFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const std::optional<qint64> cycles = readNumber(folder + QStringLiteral("cycle_count"));
    // Only a missing or negative count is refused; 0 is passed on as it stands.
    if (!cycles || *cycles < 0)
        return std::nullopt;
    return int(*cycles);
}

} // namespace platform
