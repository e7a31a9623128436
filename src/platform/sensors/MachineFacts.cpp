/*
 * Reads facts about the machine (model, chip, cores, disk, system release, network, battery) from
 * small text files below one root folder. The only state is that root: each getter opens its files
 * anew on every call, so there is no cache to refresh and no order of calls to keep. Most getters
 * go through readTrimmed() or linesOf(), which turn a file that cannot be opened into an empty or
 * absent value, and then pick and convert what they need. The battery reader takes its folder as
 * an argument instead, and the host's addresses come from the C library, not from the root.
 */
#include "platform/sensors/MachineFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

// A missing file and an empty one both come back as an empty string, so callers test isEmpty() and
// cannot tell the two apart. At most 65536 bytes are read.
QString readTrimmed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Device-tree strings end with a zero byte.
    QByteArray bytes = file.read(65536);
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes).trimmed();
}

// The lines of a text file, read whole: files under /proc report a size of
// 0, so a loop on QFile::atEnd() would read none of their lines. Null when
// the file cannot be opened.
std::optional<QList<QByteArray>> linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A final newline leaves an empty last element. The callers skip it because it has no colon,
    // no "btime " prefix and too few fields.
    return file.readAll().split('\n');
}

// Texts firmware writers leave in DMI fields they did not fill.
bool meaningful(const QString &text)
{
    // The whole text must match, ignoring case, so callers pass text that is already trimmed.
    static const QStringList placeholders{
        QStringLiteral("To be filled by O.E.M."), QStringLiteral("System Product Name"),
        QStringLiteral("Default string"),         QStringLiteral("None"),
        QStringLiteral("Not Applicable"),         QStringLiteral("Not Specified")};
    return !text.isEmpty() && !placeholders.contains(text, Qt::CaseInsensitive);
}

// "0-3,8,10-11" -> the numbers it lists.
QList<int> cpuList(const QString &text)
{
    // The example gives 0, 1, 2, 3, 8, 10, 11. A part that is not a number is skipped without
    // dropping the others, a reversed range such as "5-3" adds nothing, and the 4096 cap keeps a
    // garbled huge range from filling memory.
    QList<int> cpus;
    for (const QString &range : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = range.split(QLatin1Char('-'));
        bool okFirst = false, okLast = false;
        const int first = ends.value(0).trimmed().toInt(&okFirst);
        const int last = ends.size() > 1 ? ends.value(1).trimmed().toInt(&okLast) : first;
        if (!okFirst || (ends.size() > 1 && !okLast))
            continue;
        for (int cpu = first; cpu <= last && cpus.size() < 4096; ++cpu)
            cpus.append(cpu);
    }
    return cpus;
}

} // namespace

// The root is stored with a closing slash because the paths below are built by plain
// concatenation: "/tmp/tree" becomes "/tmp/tree/", and an empty root becomes "/".
MachineFacts::MachineFacts(QString root)
    : m_root(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))
{
}

QString MachineFacts::path(const char *relative) const
{
    return m_root + QLatin1String(relative);
}

QString MachineFacts::modelID() const
{
    const QString product = readTrimmed(path("sys/class/dmi/id/product_name"));
    if (meaningful(product))
        return product;
    // Reached on boards without DMI, and also when DMI holds only a placeholder.
    return readTrimmed(path("proc/device-tree/model"));
}

QString MachineFacts::productName() const
{
    // The family or version names the model people know ("ThinkPad X1 Carbon
    // Gen 9") where the product name is a part number.
    for (const char *field : {"sys/class/dmi/id/product_version", "sys/class/dmi/id/product_family"}) {
        // The space is the test for a readable name: "ThinkPad X1 Carbon Gen 9" passes, while a
        // bare "1.0" or a part number does not and the next field is tried.
        const QString text = readTrimmed(path(field));
        if (meaningful(text) && text.contains(QLatin1Char(' ')))
            return text;
    }
    return modelID();
}

QString MachineFacts::chip() const
{
    const std::optional<QList<QByteArray>> lines = linesOf(path("proc/cpuinfo"));
    if (!lines)
        return QString();
    // Kept until the end of the file, since a "model name" on a later line still wins over it.
    QString fallback;
    for (const QByteArray &bytes : *lines) {
        const QString line = QString::fromUtf8(bytes);
        // Split at the first colon only, so a value may contain colons itself.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("model name") && !value.isEmpty())
            return value;
        if ((key == QLatin1String("Hardware") || key == QLatin1String("Model")) && fallback.isEmpty())
            fallback = value;
    }
    return fallback;
}

CoreCounts MachineFacts::cores() const
{
    // Physical cores: logical processors sharing a package and core id are one.
    const auto physical = [this](const QList<int> &cpus) {
        // Core ids repeat from one package to the next, so the key joins both. Processors 0-3 with
        // core ids 0, 0, 1, 1 in package 0 give "0:0" and "0:1", hence 2 cores. Without a topology
        // file the processor's own number is the key; it has no colon, so it cannot collide with a
        // joined key.
        QSet<QString> seen;
        for (int cpu : cpus) {
            const QString topology = m_root + QStringLiteral("sys/devices/system/cpu/cpu%1/topology/").arg(cpu);
            const QString core = readTrimmed(topology + QStringLiteral("core_id"));
            const QString package = readTrimmed(topology + QStringLiteral("physical_package_id"));
            seen.insert(core.isEmpty() ? QString::number(cpu) : package + QLatin1Char(':') + core);
        }
        return int(seen.size());
    };
    const QString performance = readTrimmed(path("sys/devices/cpu_core/cpus"));
    const QString efficiency = readTrimmed(path("sys/devices/cpu_atom/cpus"));
    // One of the two lists is enough to treat the processor as hybrid; the missing one then counts
    // as 0 cores.
    if (!performance.isEmpty() || !efficiency.isEmpty())
        return {physical(cpuList(performance)), physical(cpuList(efficiency))};
    const QString online = readTrimmed(path("sys/devices/system/cpu/online"));
    return {physical(cpuList(online)), 0};
}

std::optional<QDateTime> MachineFacts::bootTime() const
{
    const std::optional<QList<QByteArray>> lines = linesOf(path("proc/stat"));
    if (!lines)
        return std::nullopt;
    for (const QByteArray &raw : *lines) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        // Skips the six characters of "btime ". Zero, negative or unreadable seconds leave the
        // boot time absent instead of giving 1970.
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        if (ok && seconds > 0)
            return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }
    return std::nullopt;
}

qint64 MachineFacts::uptimeSeconds() const
{
    const QString text = readTrimmed(path("proc/uptime"));
    bool ok = false;
    // The first field is the uptime, with a fraction that is cut off: "350.75 1200.10" gives 350.
    const double seconds = text.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok && seconds > 0 ? qint64(seconds) : 0;
}

QString MachineFacts::serial() const
{
    const QString serial = readTrimmed(path("sys/class/dmi/id/product_serial"));
    return meaningful(serial) ? serial : QString();
}

QString MachineFacts::diskModel() const
{
    struct stat info
    {};
    // The device is that of the root folder itself. With a fixture tree it is the device the tree
    // is stored on, while the lookup that follows stays inside the tree.
    if (::stat(QFile::encodeName(m_root).constData(), &info) != 0)
        return QString();
    return diskModel(major(info.st_dev), minor(info.st_dev));
}

QString MachineFacts::diskModel(unsigned major, unsigned minor) const
{
    // The entries here are symbolic links into the device tree. The path must be resolved first,
    // because only in the real tree is a partition's parent folder its disk (".../sda/sda1" to
    // ".../sda").
    QString folder =
        QFileInfo(m_root + QStringLiteral("sys/dev/block/%1:%2").arg(major).arg(minor)).canonicalFilePath();
    // Down through device-mapper layers, up from a partition to its disk.
    for (int depth = 0; depth < 8 && !folder.isEmpty(); ++depth) {
        const QStringList slaves =
            QDir(folder + QStringLiteral("/slaves")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Only the first underlying device is followed, so a volume spread over several disks
        // reports one of them. The new folder is examined again from the top, which handles an
        // encrypted volume on a partition in three steps: mapper, partition, disk.
        if (!slaves.isEmpty()) {
            folder = QFileInfo(folder + QStringLiteral("/slaves/") + slaves.first()).canonicalFilePath();
            continue;
        }
        if (QFileInfo::exists(folder + QStringLiteral("/partition"))) {
            folder = QFileInfo(folder).path();
            continue;
        }
        return readTrimmed(folder + QStringLiteral("/device/model"));
    }
    // Reached when a path does not resolve, such as a device number without an entry in the tree,
    // or when eight steps did not end at a disk.
    return QString();
}

QString MachineFacts::fileSystem() const
{
    const std::optional<QList<QByteArray>> lines = linesOf(path("proc/self/mounts"));
    if (!lines)
        return QString();
    QString type;
    // The last mount on "/" is the one in force.
    for (const QByteArray &line : *lines) {
        // The fields are device, mount point and type. Splitting at single spaces works because
        // the kernel writes a space inside a path as an escape.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 3 && fields[1] == "/")
            type = QString::fromUtf8(fields[2]);
    }
    return type;
}

SystemRelease MachineFacts::systemRelease() const
{
    SystemRelease release;
    QFile file(path("etc/os-release"));
    if (!file.open(QIODevice::ReadOnly))
        file.setFileName(path("usr/lib/os-release"));
    // When the first open succeeded, isOpen() ends the test early; otherwise this opens the second
    // name. If that fails too, the name stays empty and the steps below still run.
    if (file.isOpen() || file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            QString value = line.mid(equals + 1);
            // The line was trimmed above, so the last character is the closing quote and not the
            // newline. The size check keeps a lone quote from giving a negative length.
            if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))))
                value = value.mid(1, value.size() - 2);
            const QString key = line.left(equals);
            if (key == QLatin1String("NAME"))
                release.name = value;
            else if (key == QLatin1String("VERSION_ID"))
                release.version = value;
        }
    }
    // Debian's os-release names the major release only ("12"); the point
    // release the system is at ("12.11") is in debian_version. A codename
    // there ("trixie/sid") or another major number is not taken.
    const QString point = readTrimmed(path("etc/debian_version"));
    const QStringList pointParts = point.split(QLatin1Char('.'));
    // An absent file gives one empty part, which is not a number, so the version from os-release
    // stays.
    const bool pointNumeric = std::all_of(pointParts.begin(), pointParts.end(), [](const QString &part) {
        bool numeric = false;
        part.toInt(&numeric);
        return numeric;
    });
    // With version "12" and point release "12.11" the first parts match and "12.11" is taken;
    // "13.1" would be refused.
    if (!release.version.isEmpty() && pointNumeric && pointParts.size() > 1
        && pointParts.first() == release.version.section(QLatin1Char('.'), 0, 0))
        release.version = point;
    QStringList parts = release.version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Parts stay text, so "22.04" becomes "22.04.0" with its leading zero. A word becomes "0", an
    // empty version ends as "0.0.0", and parts after the third are cut.
    for (QString &part : parts) {
        bool numeric = false;
        part.toInt(&numeric);
        if (!numeric)
            part = QStringLiteral("0");
    }
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    release.version = parts.mid(0, 3).join(QLatin1Char('.'));
    release.build = readTrimmed(path("proc/sys/kernel/osrelease"));
    return release;
}

QStringList MachineFacts::lanInterfaces() const
{
    const QString root = path("sys/class/net/");
    QStringList names;
    for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString folder = root + name;
        // A device of its own: a real card, not loopback, a bridge or a tunnel.
        if (!QFileInfo::exists(folder + QStringLiteral("/device"))
            || QFileInfo::exists(folder + QStringLiteral("/bridge")))
            continue;
        names.append(name);
    }
    return names;
}

std::optional<QString> MachineFacts::localIPv4(const QList<InterfaceAddress> &addresses) const
{
    // The order of the addresses decides, not the sorted order of the interface names.
    const QStringList lan = lanInterfaces();
    for (const InterfaceAddress &entry : addresses) {
        if (entry.upAndRunning && lan.contains(entry.interface) && !entry.address.isEmpty())
            return entry.address;
    }
    return std::nullopt;
}

std::optional<QString> MachineFacts::localIPv4() const
{
    return localIPv4(hostAddresses());
}

std::optional<BatteryFacts> MachineFacts::battery() const
{
    return batteryAt(path("sys/class/power_supply"));
}

std::optional<BatteryFacts> MachineFacts::batteryAt(const QString &supplies)
{
    const QString root = supplies + QLatin1Char('/');
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    QString folder;
    bool external = false;
    // The loop goes on after a battery is found, because a supply later in the sorted list may
    // still be the one that is online. A battery without a scope file counts as the system's.
    for (const QString &name : names) {
        const QString type = readTrimmed(root + name + QStringLiteral("/type"));
        if ((type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB")))
            && readTrimmed(root + name + QStringLiteral("/online")) == QLatin1String("1"))
            external = true;
        if (folder.isEmpty() && type == QLatin1String("Battery")
            && readTrimmed(root + name + QStringLiteral("/scope")) != QLatin1String("Device"))
            folder = root + name + QLatin1Char('/');
    }
    if (folder.isEmpty())
        return std::nullopt;
    // Absent for a missing, empty or non-numeric file, so a real 0 stays distinct from no figure.
    const auto number = [&folder](const char *file) -> std::optional<double> {
        bool ok = false;
        const double value = readTrimmed(folder + QLatin1String(file)).toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    };
    BatteryFacts facts;
    facts.cycles = int(number("cycle_count").value_or(0));
    // Charge in µAh, or energy in µWh over the design voltage in µV.
    const std::optional<double> designVolts = number("voltage_min_design");
    // Charge is preferred as it needs no voltage. Otherwise µWh over µV gives Ah: 57000000 /
    // 11400000 = 5, times 1000 is 5000 mAh. Without a usable design voltage the result is 0.
    const auto milliampHours = [&](const char *charge, const char *energy) -> int {
        if (const std::optional<double> value = number(charge))
            return int(*value / 1000.0);
        if (const std::optional<double> value = number(energy); value && designVolts && *designVolts > 0)
            return int(*value / *designVolts * 1000.0);
        return 0;
    };
    facts.designCapacity = milliampHours("charge_full_design", "energy_full_design");
    facts.fullCapacity = milliampHours("charge_full", "energy_full");
    // The share from the raw figures of one kind (charge, else energy): the
    // ratio needs no voltage, and rounding the mAh first would skew it.
    for (const auto &[full, design] :
         {std::pair{"charge_full", "charge_full_design"}, std::pair{"energy_full", "energy_full_design"}}) {
        // The first kind with a design figure settles it, even if its full figure is missing. For
        // example, 4321000 of 5000000 is 86.42, rounded to 86. The result is not capped, so a new
        // battery may show more than 100.
        const std::optional<double> designValue = number(design);
        if (!designValue)
            continue;
        if (const std::optional<double> fullValue = number(full); fullValue && *designValue >= 1)
            facts.maxCapacityPercent = int(std::lround(100.0 * *fullValue / *designValue));
        break;
    }
    if (const std::optional<double> charge = number("capacity")) {
        facts.currentChargeKnown = true;
        facts.currentCharge = int(*charge);
    }
    // The kernel gives tenths of a degree: 312 is 31.2 °C.
    if (const std::optional<double> tenths = number("temp"))
        facts.temperature = *tenths / 10.0;
    const QString status = readTrimmed(folder + QStringLiteral("status"));
    facts.charging = status == QLatin1String("Charging");
    facts.fullyCharged = status == QLatin1String("Full");
    // The status also counts as evidence, so "Full" or "Not charging" means external power even
    // when no supply reports itself online.
    facts.externalConnected = external || (status != QLatin1String("Discharging") && !status.isEmpty());
    // Must come before the power figure, which falls back on this voltage.
    if (const std::optional<double> micro = number("voltage_now"))
        facts.voltage = *micro / 1e6;
    std::optional<double> watts;
    if (const std::optional<double> micro = number("power_now"))
        watts = *micro / 1e6;
    else if (const std::optional<double> current = number("current_now"); current && facts.voltage)
        watts = *current / 1e6 * *facts.voltage;
    // The sign comes from the status alone, whatever sign the raw file carries: 1500000 µA at 12 V
    // is 18 W, stored as -18 while discharging.
    if (watts)
        facts.watts = status == QLatin1String("Discharging") ? -std::abs(*watts) : std::abs(*watts);
    return facts;
}

QList<InterfaceAddress> MachineFacts::hostAddresses()
{
    QList<InterfaceAddress> list;
    ifaddrs *all = nullptr;
    if (::getifaddrs(&all) != 0)
        return list;
    for (const ifaddrs *entry = all; entry; entry = entry->ifa_next) {
        // An interface may have no address at all, so the null check must come before the family
        // is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            continue;
        // UP only says the interface is enabled; RUNNING adds that its link works, which rules out
        // an unplugged cable.
        const bool live = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        // Both texts are copied into strings here, so the entries do not depend on the system's
        // list once it is freed below.
        list.append({QString::fromUtf8(entry->ifa_name), QString::fromLatin1(text), live});
    }
    ::freeifaddrs(all);
    return list;
}

} // namespace platform
