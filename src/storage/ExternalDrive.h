#pragma once

#include <QString>
#include <QVariantMap>

// One attached volume besides the computer's own disks: a USB or Thunderbolt
// drive, an SD card, a network volume or a mounted disk image. Never counted
// in the computer's space, never scanned or cleaned on its own.
struct ExternalDrive
{
    // What sort of device it is; the order is the display order of kinds.
    enum class Kind { usb, thunderbolt, sdCard, network, diskImage, other };

    QString url;  // the mount point
    QString name; // the volume's name, or the mount point's last component
    Kind kind = Kind::other;
    qint64 total = 0; // bytes; 0 when the volume does not say
    qint64 free = 0;  // bytes available; 0 when the volume does not say
    bool ejectable = false;
    bool readOnly = false;

    // The used share of the capacity, 0 without a capacity.
    double usedFraction() const;

    static QString title(Kind kind);
    // The card's symbol for a kind.
    static QString symbol(Kind kind);
    // The kind's name as views read it ("usb", "sdCard", ...).
    static QString key(Kind kind);

    // The form views read: url, name, kind, kindTitle, symbol, total, free,
    // used, usedFraction, ejectable, readOnly.
    QVariantMap toVariant() const;

    friend bool operator==(const ExternalDrive &, const ExternalDrive &) = default;
};
