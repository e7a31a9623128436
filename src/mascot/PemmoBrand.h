#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// The mascot artwork of the application's resources ("BrandMascot.png",
// drawn from the figure when the program is built), loaded once; absent
// where the program carries no such resource. QML sees it as `PemmoBrand`.
class PemmoBrand : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available CONSTANT)
    // The picture's address; empty when it is absent.
    Q_PROPERTY(QUrl source READ source CONSTANT)
public:
    static PemmoBrand *create(QQmlEngine *, QJSEngine *);

    // Null when the resource is missing.
    static const QImage &brandImage();
    static bool available() { return !brandImage().isNull(); }
    static QUrl source();

private:
    PemmoBrand() = default;
};
