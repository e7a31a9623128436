#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The settings page's sections of the program's look: text size and simple
// mode (General › Ease of Use), the theme and the app's own animations
// (Appearance). Its values follow the user defaults for as long as the page
// lives; each setter writes its key at once. Main thread only.
class DesignSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(QString theme READ theme NOTIFY changed)
    Q_PROPERTY(bool reducedEffects READ reducedEffects NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    Q_PROPERTY(bool simpleMode READ simpleMode NOTIFY changed)

public:
    explicit DesignSettingsSection(QObject *parent = nullptr);

    QString theme() const;
    bool reducedEffects() const;
    double textScale() const;
    bool simpleMode() const;

    Q_INVOKABLE void setTheme(const QString &raw);
    Q_INVOKABLE void setReducedEffects(bool on);
    Q_INVOKABLE void setTextScale(double value);
    Q_INVOKABLE void setSimpleMode(bool on);

signals:
    void changed();
};
