#pragma once

#include "foundation/ClockTimer.h"
#include "platform/devices/AudioOutputs.h"
#include "platform/devices/BluetoothDevices.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <memory>

// The machine's sound outputs, the default one, and the connected Bluetooth
// devices with their battery levels. Outputs are read from the sound server
// whenever it reports a change; Bluetooth reads are throttled (10 s unless
// forced) and run one at a time, and an output coming or going asks for a
// forced read 1.5 s after the last such change, so a headset that connects
// shows up without waiting for the throttle. One instance for the program
// (`shared()`), living on the GUI thread.
class DevicesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by MonitorPages")
    // [{ id, name, symbol }], in the server's order.
    Q_PROPERTY(QVariantList outputs READ outputsVariant NOTIFY outputsChanged)
    Q_PROPERTY(uint current READ current NOTIFY currentChanged)
    // The current output's name and symbol ("" and "speaker.wave.2" for none).
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentOutputChanged)
    Q_PROPERTY(QString currentSymbol READ currentSymbol NOTIFY currentOutputChanged)
    // [{ name, symbol, levels: [{ label, percent, low }] }], sorted by name.
    Q_PROPERTY(QVariantList devices READ devicesVariant NOTIFY devicesChanged)
    Q_PROPERTY(bool loadedOnce READ loadedOnce NOTIFY loadedOnceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    static constexpr qint64 throttleMs = 10000;
    static constexpr int reloadDelayMs = 1500;
    static constexpr int lowLevel = 20;

    struct AudioOutput
    {
        quint32 id = 0;
        QString name;
        QString symbol;
        friend bool operator==(const AudioOutput &, const AudioOutput &) = default;
    };
    struct Level
    {
        QString label; // empty for the main level
        int percent = 0;
    };
    struct BTDevice
    {
        QString name;
        QString symbol;
        QList<Level> levels;
        // The name and the percentages; symbol and labels do not count.
        friend bool operator==(const BTDevice &a, const BTDevice &b);
    };

    static DevicesModel &shared();
    // Reads `audio` and `bluetooth`, owning neither.
    DevicesModel(platform::AudioOutputs *audio, platform::BluetoothDevices *bluetooth, QObject *parent = nullptr);

    const QList<AudioOutput> &outputs() const { return m_outputs; }
    quint32 current() const { return m_current; }
    QString currentName() const;
    QString currentSymbol() const;
    const QList<BTDevice> &devices() const { return m_devices; }
    bool loadedOnce() const { return m_loadedOnce; }
    bool loading() const { return m_loading; }
    QDateTime lastBluetooth() const { return m_lastBluetooth; }
    QVariantList outputsVariant() const;
    QVariantList devicesVariant() const;

    // Reads the outputs and the default output again.
    Q_INVOKABLE void refreshOutputs();
    // Starts a Bluetooth read unless one runs or, unforced, the last good one
    // finished at most 10 s ago.
    Q_INVOKABLE void refreshBluetooth(bool force);
    // What the devices card does when it appears: both of the above, unforced.
    Q_INVOKABLE void appear();
    // The card's output menu: asks the server to make `id` the default; when
    // it takes it, `id` becomes current and the haptic tap plays.
    Q_INVOKABLE void chooseOutput(uint id);

    static QString bluetoothSymbol(const QString &name, const QString &minorType);
    static QString outputSymbol(platform::AudioTransport transport, const QString &name);
    static QList<BTDevice> devicesOf(const QList<platform::BluetoothDevice> &read);

    // The delayed re-read after a device-list change (tests move the clock
    // and check it).
    ClockTimer &pendingReload() { return m_pendingReload; }

signals:
    void outputsChanged();
    void currentChanged();
    void currentOutputChanged();
    void devicesChanged();
    void loadedOnceChanged();
    void loadingChanged();

private:
    void audioChanged(bool listChanged);
    void bluetoothRead(const std::optional<QList<platform::BluetoothDevice>> &read);
    void setOutputs(const QList<AudioOutput> &outputs);
    void setCurrent(quint32 id);
    void setDevices(const QList<BTDevice> &devices);
    void setLoadedOnce(bool loaded);
    void setLoading(bool loading);
    const AudioOutput *currentOutput() const;

    platform::AudioOutputs *m_audio;
    platform::BluetoothDevices *m_bluetooth;
    QList<AudioOutput> m_outputs;
    quint32 m_current = 0;
    QList<BTDevice> m_devices;
    bool m_loadedOnce = false;
    QDateTime m_lastBluetooth; // invalid: the distant past
    // The same moment on the monotonic clock: the throttle measures on it,
    // so a wall clock set back does not hold reads off.
    std::optional<qint64> m_lastBluetoothMs;
    bool m_loading = false;
    ClockTimer m_pendingReload;
};
