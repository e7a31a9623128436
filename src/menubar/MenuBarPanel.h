#pragma once

#include "monitor/DevicesModel.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

class QuickToolsModel;
class SystemMonitor;

// What the status panel shows: the battery in its header, the mascot's space
// advice, an update to offer, four rings (cpu, gpu, memory, temperature,
// always these), the transfer rates and the free space, the devices card and
// the quick toggles. It follows the monitor's figures, the quick tools'
// states, "simpleMode" and what the program links to it; its buttons act at
// once, closing the panel first where they lead elsewhere.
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
    // { shown, mood, title, detail, warn }; not shown while nothing is linked.
    Q_PROPERTY(QVariantMap advice READ advice NOTIFY adviceChanged)
    // "Pemmo 2.1 is available"; empty without an update.
    Q_PROPERTY(QString updateText READ updateText NOTIFY updateChanged)
    // { id, symbol, title, detail, on, destructive } per tool, in the panel's order.
    Q_PROPERTY(QVariantList tools READ tools NOTIFY toolsChanged)
public:
    // `tools` may be none (no toggles).
    MenuBarPanel(SystemMonitor &monitor, DevicesModel *devices, QuickToolsModel *tools = nullptr,
                 QObject *parent = nullptr);

    // "battery.100percent.bolt" while charging; else "battery." + the level
    // of 0, 25, 50, 75, 100 nearest to the percentage (the lower on a tie)
    // + "percent".
    static QString batterySymbolFor(int percent, bool charging);
    // The tools' raw values in the panel's order, full or in simple mode.
    static QStringList toolOrder(bool simpleMode);

    // "87%", empty without a battery.
    QString batteryText() const;
    QString batterySymbol() const;
    QVariantList rings() const;
    // The rates as the desktop widgets give them: "0 B/s", "12 KB/s",
    // "1.5 MB/s"; the free space in file style.
    QString downText() const;
    QString upText() const;
    QString freeText() const;
    DevicesModel *devices() const { return m_devices; }
    QVariantMap advice() const;
    QString updateText() const;
    QVariantList tools() const;

    // The header's buttons.
    Q_INVOKABLE void openWindow();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();
    // The advice's page and the update, each in the main window.
    Q_INVOKABLE void openAdvice();
    Q_INVOKABLE void openUpdate();
    Q_INVOKABLE void toggleTool(const QString &id);
    // The quick tools' states read again (the view asks as it appears).
    Q_INVOKABLE void refreshTools();

signals:
    void changed();
    void adviceChanged();
    void updateChanged();
    void toolsChanged();
    // The panel should close before the window comes forward.
    void closeRequested();

private:
    SystemMonitor &m_monitor;
    DevicesModel *m_devices;
    QuickToolsModel *m_tools;
};
