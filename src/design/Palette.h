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
    // The label colour for text and symbols drawn on each fill: white where
    // white reads at 4.5:1 or better, a dark ink otherwise.
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(QColor onHighlight MEMBER onHighlight CONSTANT)
    Q_PROPERTY(QColor onSoft MEMBER onSoft CONSTANT)
    Q_PROPERTY(QColor onClean MEMBER onClean CONSTANT)
    Q_PROPERTY(QColor onSpace MEMBER onSpace CONSTANT)
    Q_PROPERTY(QColor onApps MEMBER onApps CONSTANT)
    Q_PROPERTY(QColor onCare MEMBER onCare CONSTANT)
    // The accent as a text colour: the accent itself where it reads on the
    // background, sidebar and surface, otherwise the accent deepened (light
    // themes) or brightened (dark themes) until it does.
    Q_PROPERTY(QColor accentText MEMBER accentText CONSTANT)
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
    QColor onAccent;
    QColor onHighlight;
    QColor onSoft;
    QColor onClean;
    QColor onSpace;
    QColor onApps;
    QColor onCare;
    QColor accentText;

    bool operator==(const Palette &) const = default;

    // Low 24 bits: red in bits 16-23, green 8-15, blue 0-7; opacity 1.
    static QColor fromHex(quint32 hex);
    static QColor fromRgb(double red, double green, double blue);

    // Fills in the label colours above from the palette's own colours.
    // Called once when a palette is built.
    Palette &withLabelColors();
    // The ink put on fills where white does not read: a dark theme's own
    // background, a warm near-black in light themes.
    QColor darkInk() const;

    // WCAG 2 relative luminance of an opaque colour, 0 (black) to 1 (white).
    static double relativeLuminance(const QColor &color);
    // WCAG 2 contrast ratio of two opaque colours, 1 to 21.
    static double contrastRatio(const QColor &a, const QColor &b);
    // `color` painted with its own opacity over the opaque `backdrop`.
    static QColor over(const QColor &color, const QColor &backdrop);
    // White when it reaches `minimum` on `fill`, else `darkInk`, else black;
    // if none does, the one with the most contrast.
    static QColor readableOn(const QColor &fill, const QColor &darkInk, double minimum = kTextContrast);

    // Least contrast of body text, and of large text (18 pt, or 14 pt bold).
    static constexpr double kTextContrast = 4.5;
    static constexpr double kLargeTextContrast = 3.0;

    // Tints shared with the notch panel.
    static QColor creamTint();       // FFF1DC at 0.075
    static QColor creamTintStrong(); // FFF1DC at 0.12
    static QColor inkShade();        // 1C1612 at 0.30
};
