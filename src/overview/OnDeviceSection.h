#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The assistant's on-device model row of the settings page: its switch,
// read when the page is made and written at once (the assistant reads it at
// its next question), whether the model can be asked at all, and the model's
// status. Main thread only.
class OnDeviceSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(bool onDevice READ onDevice NOTIFY changed)
    // Whether the system has the model: without it the switch changes
    // nothing, so the row is not offered.
    Q_PROPERTY(bool available READ available CONSTANT)
    // In the language of the moment it is read.
    Q_PROPERTY(QString status READ status CONSTANT)

public:
    explicit OnDeviceSection(QObject *parent = nullptr);

    bool onDevice() const { return m_onDevice; }
    bool available() const;
    QString status() const;

    Q_INVOKABLE void setOnDevice(bool on);

signals:
    void changed();

private:
    bool m_onDevice;
};
