#pragma once

#include <QObject>
#include <QQmlEngine>

// The one factor all text is sized by: "textScale" in the defaults, kept
// between 1.0 and 1.4. QML sees it as `TextScale.current`.
class TextScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double current READ currentValue NOTIFY changed)
public:
    static TextScale *shared();
    static TextScale *create(QQmlEngine *, QJSEngine *);

    // Read afresh on every call: below 1.0 (also missing or not a number)
    // gives 1.0, above 1.4 gives 1.4.
    static double current();
    // A size in points multiplied by the factor.
    static double scaled(double base) { return base * current(); }

    double currentValue() const { return current(); }
    Q_INVOKABLE double size(double base) const { return scaled(base); }

signals:
    void changed();

private:
    explicit TextScale(QObject *parent = nullptr);
};
