#pragma once

#include <QObject>
#include <QQmlEngine>

// The notch group of the settings page: the panel's switch, which cannot be
// operated in safe mode. The values follow the user defaults while the page
// lives; the switch also opens or closes the panel. Main thread only.
class NotchSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(bool safeMode READ safeMode NOTIFY changed)

public:
    explicit NotchSettingsSection(QObject *parent = nullptr);

    bool on() const;
    bool safeMode() const;

    Q_INVOKABLE void setOn(bool on);

signals:
    void changed();
};
