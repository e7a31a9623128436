#pragma once

#include <QObject>
#include <QQmlEngine>

// The alerts group of the settings page: the low-disk alert's switch (read
// when the page is made, written at once), with the rows other modules add
// to the group. Main thread only.
class AlertsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(bool diskAlert READ diskAlert NOTIFY changed)
    // The alert is checked by the scheduled clean-up's housekeeping: without
    // it in this build the row stays disabled.
    Q_PROPERTY(bool built READ built CONSTANT)

public:
    AlertsSection(bool built, QObject *parent = nullptr);

    bool diskAlert() const { return m_diskAlert; }
    bool built() const { return m_built; }

    Q_INVOKABLE void setDiskAlert(bool on);

signals:
    void changed();

private:
    bool m_built;
    bool m_diskAlert;
};
