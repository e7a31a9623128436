#pragma once

#include "design/Palette.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <optional>

// The user's colour theme ("theme" in the defaults) and the palette it puts on
// every surface. Nothing is cached: each read asks the setting again, so a
// change shows on the next redraw. QML sees the one instance as `Theme`; its
// properties change together when the setting or the desktop appearance does.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString current READ currentName NOTIFY changed)
    Q_PROPERTY(Palette palette READ currentPalette NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QString colorScheme READ colorSchemeName NOTIFY changed)
    Q_PROPERTY(QColor notchAccent READ currentNotchAccent NOTIFY changed)
    Q_PROPERTY(QStringList allCases READ allCaseNames CONSTANT)
    Q_PROPERTY(QColor creamTint READ creamTint CONSTANT)
    Q_PROPERTY(QColor creamTintStrong READ creamTintStrong CONSTANT)
    Q_PROPERTY(QColor inkShade READ inkShade CONSTANT)
    Q_PROPERTY(QColor cautionColor READ cautionColor CONSTANT)
    Q_PROPERTY(QColor dangerColor READ dangerColor CONSTANT)
public:
    enum Kind { Auto, Pemmo, Cocoa, Mist, Matcha, Night };
    Q_ENUM(Kind)
    enum class Scheme { None, Light, Dark };

    static Theme *shared();
    static Theme *create(QQmlEngine *, QJSEngine *);

    // The rules, usable from any C++ code.
    static Kind current();
    static std::optional<Kind> fromRawValue(const QString &raw);
    static QString rawValue(Kind kind);
    static QList<Kind> allCases();
    static Palette palette(Kind kind);
    static Scheme colorScheme(Kind kind);
    static QString title(Kind kind);
    static QString subtitle(Kind kind);
    static QColor notchAccent();
    // "normal" (the theme's accent), "caution" or "danger".
    static QColor dialogToneColor(const QString &tone);

    // QML side.
    QString currentName() const { return rawValue(current()); }
    Palette currentPalette() const { return palette(current()); }
    bool dark() const { return currentPalette().dark; }
    QString colorSchemeName() const;
    QColor currentNotchAccent() const { return notchAccent(); }
    QStringList allCaseNames() const;
    QColor creamTint() const { return Palette::creamTint(); }
    QColor creamTintStrong() const { return Palette::creamTintStrong(); }
    QColor inkShade() const { return Palette::inkShade(); }
    QColor cautionColor() const { return dialogToneColor(QStringLiteral("caution")); }
    QColor dangerColor() const { return dialogToneColor(QStringLiteral("danger")); }

    Q_INVOKABLE Palette paletteOf(const QString &raw) const;
    Q_INVOKABLE QString titleOf(const QString &raw) const;
    Q_INVOKABLE QString subtitleOf(const QString &raw) const;
    Q_INVOKABLE QColor toneColor(const QString &tone) const { return dialogToneColor(tone); }
    // The label colour for text and symbols on a fill that is not one of the
    // palette's own (tone colours, the destructive red, badges): white where
    // it reads at 4.5:1, else the theme's dark ink.
    Q_INVOKABLE QColor textOn(const QColor &fill) const { return labelOn(fill); }
    static QColor labelOn(const QColor &fill);

    // Tells views to redraw after the desktop's appearance changed.
    void appearanceChanged() { emit changed(); }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Theme(QObject *parent = nullptr);
};
