#pragma once

#include "monitor/DevicesModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

class SystemMonitor;

// What the status panel shows: the battery in its header, four rings (cpu,
// gpu, memory, temperature, always these), the transfer rates and the free
// space, and the devices card. It follows the monitor's figures.
class MenuBarPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the status item")
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(QString batterySymbol READ batterySymbol NOTIFY changed)
    // { title, value, fraction } per ring.
    Q_PROPERTY(QVariantList rings READ rings NOTIFY changed)
    Q_PROPERTY(QString downText READ downText NOTIFY changed)
    Q_PROPERTY(QString upText READ upText NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(DevicesModel *devices READ devices CONSTANT)
public:
    MenuBarPanel(SystemMonitor &monitor, DevicesModel *devices, QObject *parent = nullptr);

    // "battery.100percent.bolt" while charging; else "battery." + the level
    // of 0, 25, 50, 75, 100 nearest to the percentage (the lower on a tie)
    // + "percent".
    static QString batterySymbolFor(int percent, bool charging);

    // "87%", empty without a battery.
    QString batteryText() const;
    QString batterySymbol() const;
    QVariantList rings() const;
    QString downText() const;
    QString upText() const;
    QString freeText() const;
    DevicesModel *devices() const { return m_devices; }

signals:
    void changed();

private:
    SystemMonitor &m_monitor;
    DevicesModel *m_devices;
};
