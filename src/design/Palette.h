#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The colours of one theme. Views read it from `Theme.palette` at draw time.
struct Palette
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor sidebar MEMBER sidebar CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT)
    Q_PROPERTY(QColor soft MEMBER soft CONSTANT)
    Q_PROPERTY(QColor clean MEMBER clean CONSTANT)
    Q_PROPERTY(QColor space MEMBER space CONSTANT)
    Q_PROPERTY(QColor apps MEMBER apps CONSTANT)
    Q_PROPERTY(QColor care MEMBER care CONSTANT)
public:
    bool dark = false;
    QColor background;
    QColor sidebar;
    QColor surface;
    QColor accent;
    QColor highlight;
    QColor soft;
    QColor clean;
    QColor space;
    QColor apps;
    QColor care;

    bool operator==(const Palette &) const = default;

    // Low 24 bits: red in bits 16-23, green 8-15, blue 0-7; opacity 1.
    static QColor fromHex(quint32 hex);
    static QColor fromRgb(double red, double green, double blue);

    // Tints shared with the notch panel.
    static QColor creamTint();       // FFF1DC at 0.075
    static QColor creamTintStrong(); // FFF1DC at 0.12
    static QColor inkShade();        // 1C1612 at 0.30
};
