#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The label inks (primary, secondary, tertiary, quaternary) and the standard
// system colours for the current theme's light or dark drawing. Feature
// colours come from `Theme.palette`.
class Colors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    // Pure black, or white when dark: `Colors.alpha(Colors.base, 0.07)`.
    Q_PROPERTY(QColor base READ base NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor quaternary READ quaternary NOTIFY changed)
    Q_PROPERTY(QColor green READ green NOTIFY changed)
    Q_PROPERTY(QColor orange READ orange NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY changed)
    Q_PROPERTY(QColor destructiveFill READ destructiveFill CONSTANT)
public:
    static Colors *shared();
    static Colors *create(QQmlEngine *, QJSEngine *);

    bool dark() const;
    QColor base() const { return ink(1.0); }
    QColor primary() const { return ink(0.85); }
    // Secondary and tertiary are text colours too (captions, paths, footers):
    // both read at 4.5:1 on the page, the cards and the sidebar of every
    // theme, tertiary at the least opacity that does, secondary a step darker.
    QColor secondary() const;
    QColor tertiary() const;
    QColor quaternary() const { return ink(0.1); }
    QColor green() const;
    QColor orange() const;
    QColor red() const;
    QColor yellow() const;
    QColor blue() const;
    QColor windowBackground() const;
    QColor destructiveFill() const;

    // The primary colour (black, or white when dark) at an opacity.
    Q_INVOKABLE QColor ink(double opacity) const;
    Q_INVOKABLE static QColor alpha(const QColor &color, double opacity);
    Q_INVOKABLE bool isStandardRed(const QColor &color) const { return color == red(); }

signals:
    void changed();

private:
    explicit Colors(QObject *parent = nullptr);
};
