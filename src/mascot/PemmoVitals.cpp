#include "mascot/PemmoVitals.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

QList<PemmoVitals::Kind> PemmoVitals::kinds() const
{
    QList<Kind> list;
    if (disk == Disk::tight)
        list << Kind::tight;
    else if (disk == Disk::crowded)
        list << Kind::crowded;
    if (hot)
        list << Kind::hot;
    if (memoryFull)
        list << Kind::memory;
    if (tired)
        list << Kind::tired;
    return list;
}

QString PemmoVitals::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::tight:
        return QStringLiteral("tight");
    case Kind::crowded:
        return QStringLiteral("crowded");
    case Kind::hot:
        return QStringLiteral("hot");
    case Kind::memory:
        return QStringLiteral("memory");
    case Kind::tired:
        return QStringLiteral("tired");
    }
    return {};
}

QString PemmoVitals::line(Kind kind, qint64 freeBytes)
{
    const QString size = formatBytes(std::max<qint64>(freeBytes, 0));
    switch (kind) {
    case Kind::tight:
        return Lang::pick(QStringLiteral("有点挤…只剩 ") + size + QStringLiteral(" 了"),
                          QStringLiteral("A bit cramped… only ") + size + QStringLiteral(" left"));
    case Kind::crowded:
        return Lang::pick(QStringLiteral("好挤！只剩 ") + size + QStringLiteral("，喂我点垃圾吧"),
                          QStringLiteral("So squished! Only ") + size + QStringLiteral(" left. Feed me some junk?"));
    case Kind::hot:
        return Lang::pick("好热…Mac 在出汗，我也是", "So hot… the Mac is sweating, me too");
    case Kind::memory:
        return Lang::pick("脑子有点满，开着的东西有点多", "My head's full — lots of things open");
    case Kind::tired:
        return Lang::pick("电不多了，我省着点力气", "Battery's low, saving my energy");
    }
    return {};
}
