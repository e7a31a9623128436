/*
 * Turns a drive's sizes and kind into values ready for display. toVariant() gathers them in one
 * map, with the title in the language current at that moment, so a map kept across a language
 * switch still shows the old text.
 */
#include "storage/ExternalDrive.h"

#include "foundation/Lang.h"

#include <algorithm>

double ExternalDrive::usedFraction() const
{
    // An unknown or zero capacity counts as empty, which also avoids a division by zero.
    if (total <= 0)
        return 0;
    // Free space above the total is taken as nothing used; 25 free of 100 gives 0.75.
    return double(std::max<qint64>(total - free, 0)) / double(total);
}

QString ExternalDrive::title(Kind kind)
{
    switch (kind) {
    case Kind::usb:
        return Lang::pick("USB 磁盘", "USB Drive");
    case Kind::thunderbolt:
        return Lang::pick("雷电磁盘", "Thunderbolt Drive");
    case Kind::sdCard:
        return Lang::pick("SD 卡", "SD Card");
    case Kind::network:
        return Lang::pick("网络磁盘", "Network Volume");
    case Kind::diskImage:
        return Lang::pick("磁盘映像", "Disk Image");
    // Leaves the switch for the general title below; without a default label, compilers can warn
    // when a new kind is not handled.
    case Kind::other:
        break;
    }
    return Lang::pick("外接磁盘", "External Drive");
}

QString ExternalDrive::symbol(Kind kind)
{
    switch (kind) {
    case Kind::sdCard:
        return QStringLiteral("sdcard");
    case Kind::network:
        return QStringLiteral("server.rack");
    case Kind::diskImage:
        return QStringLiteral("opticaldiscdrive");
    case Kind::usb:
    case Kind::thunderbolt:
    case Kind::other:
        break;
    }
    return QStringLiteral("externaldrive");
}

// Unlike the title, the key is the same in every language, so code can compare it.
QString ExternalDrive::key(Kind kind)
{
    switch (kind) {
    case Kind::usb:
        return QStringLiteral("usb");
    case Kind::thunderbolt:
        return QStringLiteral("thunderbolt");
    case Kind::sdCard:
        return QStringLiteral("sdCard");
    case Kind::network:
        return QStringLiteral("network");
    case Kind::diskImage:
        return QStringLiteral("diskImage");
    case Kind::other:
        break;
    }
    return QStringLiteral("other");
}

QVariantMap ExternalDrive::toVariant() const
{
    // Byte counts go out as double, exact for whole numbers up to 2^53.
    return {
        {QStringLiteral("url"), url},
        {QStringLiteral("name"), name},
        {QStringLiteral("kind"), key(kind)},
        {QStringLiteral("kindTitle"), title(kind)},
        {QStringLiteral("symbol"), symbol(kind)},
        {QStringLiteral("total"), double(total)},
        {QStringLiteral("free"), double(free)},
        {QStringLiteral("used"), double(std::max<qint64>(total - free, 0))},
        {QStringLiteral("usedFraction"), usedFraction()},
        {QStringLiteral("ejectable"), ejectable},
        {QStringLiteral("readOnly"), readOnly},
    };
}
