// A disk's own health reports: the NVMe health log and UDisks2's ATA verdict.
#include "platform/volumes/DiskDevices.h"

#include "platform/loader/LoadableModule.h"
#include "platform/volumes/UDisksBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAta = QStringLiteral("org.freedesktop.UDisks2.Drive.Ata");
constexpr int kQueryTimeoutMs = 5000;

// UDisks2 names its objects after the device, every character but letters
// and digits written as "_" and two hex digits.
QString objectName(const QString &device)
{
    QString out;
    for (const QChar c : device) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
        else
            out += QStringLiteral("_%1").arg(c.unicode() & 0xff, 2, 16, QLatin1Char('0'));
    }
    return out;
}

QDBusMessage call(const QDBusConnection &bus, const QString &path, const QString &method, const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kUDisks, path, kProperties, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, kQueryTimeoutMs);
}

} // namespace

std::optional<QByteArray> DiskDevices::healthLog(const BlockDisk &disk) const
{
    if (disk.bus != QLatin1String("NVMe"))
        return std::nullopt;
    // The namespace's controller: the folder above it (".../nvme/nvme0/nvme0n1"),
    // or under a multipath subsystem the first controller it lists.
    static const QRegularExpression controllerName(QStringLiteral("^nvme\\d+$"));
    const QString folder = QFileInfo(sysPath(QStringLiteral("sys/block/") + disk.name)).canonicalFilePath();
    if (folder.isEmpty())
        return std::nullopt;
    QString controller = QFileInfo(QFileInfo(folder).path()).fileName();
    if (!controllerName.match(controller).hasMatch()) {
        const QStringList inside = QDir(QFileInfo(folder).path())
                                       .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        controller.clear();
        for (const QString &entry : inside) {
            if (controllerName.match(entry).hasMatch()) {
                controller = entry;
                break;
            }
        }
    }
    if (controller.isEmpty())
        return std::nullopt;
    // The controller node is the administrator's: a user's open is refused.
    const QByteArray node = QFile::encodeName(sysPath(QStringLiteral("dev/") + controller));
    const int fd = ::open(node.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {};
    std::optional<QByteArray> log;
    // libnvme comes with the module "vesk_nvme"; without it there is no log.
    using SmartLog = int (*)(int, void *);
    static const auto smartLog = moduleFunction<SmartLog>("vesk_nvme", "vesk_nvme_smart_log");
    if (smartLog && ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode)) {
        QByteArray page(512, '\0');
        if (smartLog(fd, page.data()) == 1)
            log = page;
    }
    ::close(fd);
    return log;
}

std::optional<QString> DiskDevices::smartStatus(const BlockDisk &disk) const
{
    const QDBusConnection bus = udisksBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QString block = QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + objectName(disk.name);
    const QDBusMessage driveReply = call(bus, block, QStringLiteral("Get"),
                                         {QStringLiteral("org.freedesktop.UDisks2.Block"), QStringLiteral("Drive")});
    if (driveReply.type() != QDBusMessage::ReplyMessage || driveReply.arguments().isEmpty())
        return std::nullopt;
    const QString drive =
        driveReply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    if (drive.isEmpty() || drive == QLatin1String("/"))
        return std::nullopt;
    // Only an ATA drive has this part; others answer with an error.
    const QDBusMessage ataReply = call(bus, drive, QStringLiteral("GetAll"), {kAta});
    if (ataReply.type() != QDBusMessage::ReplyMessage || ataReply.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap ata = qdbus_cast<QVariantMap>(ataReply.arguments().first());
    if (ata.isEmpty())
        return std::nullopt;
    // A verdict exists once the drive's data has been read with SMART on.
    const bool read = ata.value(QStringLiteral("SmartSupported")).toBool()
                      && ata.value(QStringLiteral("SmartEnabled")).toBool()
                      && ata.value(QStringLiteral("SmartUpdated")).toULongLong() > 0;
    if (!read)
        return std::nullopt;
    return ata.value(QStringLiteral("SmartFailing")).toBool() ? QStringLiteral("Failing") : QStringLiteral("Verified");
}

} // namespace platform
