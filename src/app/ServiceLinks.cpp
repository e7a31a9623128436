#include "app/ServiceLinks.h"

#include "foundation/FS.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <atomic>
#include <cmath>

namespace ServiceLinks {

namespace {
std::atomic<bool> fullDiskAccess{false};
}

void reportPageView(const QString &pageID)
{
    Q_UNUSED(pageID);
}

bool probeFullDiskAccess()
{
    // The first protected file that exists decides; without any, whether the
    // Safari folder can be listed.
    for (const char *relative : {"Application Support/com.apple.TCC/TCC.db", "Safari/CloudTabs.db",
                                 "Safari/Bookmarks.plist"}) {
        const QString path = FS::userLibrary(QString::fromUtf8(relative));
        if (!QFileInfo::exists(path))
            continue;
        QFile file(path);
        return file.open(QIODevice::ReadOnly);
    }
    QDir safari(FS::userLibrary(QStringLiteral("Safari")));
    return safari.exists() && safari.isReadable();
}

void storeFullDiskAccess(bool granted)
{
    fullDiskAccess.store(granted);
}

QString formatBytes(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 KB");
    const double magnitude = std::abs(double(bytes));
    if (magnitude < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    static const char *units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / 1000.0;
    int unit = 0;
    while (std::abs(value) >= 999.5 && unit < 4) {
        value /= 1000.0;
        ++unit;
    }
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    QString number = QLocale::c().toString(value, 'f', decimals);
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

} // namespace ServiceLinks
