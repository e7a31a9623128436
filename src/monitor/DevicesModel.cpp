/*
 * Gathers sound outputs and Bluetooth devices into lists for QML. Outputs are read synchronously
 * and go through setOutputs() and setCurrent(); Bluetooth answers arrive in a callback and go
 * through bluetoothRead(). The setters compare before they store, so a read that finds nothing new
 * sends no list signals. m_loading allows one Bluetooth read at a time, and the time of the last
 * good read drives the throttle.
 */
#include "monitor/DevicesModel.h"

#include "design/Haptics.h"
#include "foundation/Clock.h"

#include <QPointer>
#include <algorithm>

// Compares levels position by position. setDevices() relies on this, so a read in which only a
// symbol differs keeps the old list and stays silent.
bool operator==(const DevicesModel::BTDevice &a, const DevicesModel::BTDevice &b)
{
    if (a.name != b.name || a.levels.size() != b.levels.size())
        return false;
    for (qsizetype i = 0; i < a.levels.size(); ++i) {
        if (a.levels[i].percent != b.levels[i].percent)
            return false;
    }
    return true;
}

DevicesModel &DevicesModel::shared()
{
    // The three objects are made on the first call and are not deleted, so the model's plain
    // pointers stay valid until the process ends.
    static platform::AudioOutputs *audio = platform::AudioOutputs::createSystem().release();
    static platform::BluetoothDevices *bluetooth = new platform::BlueZDevices;
    static DevicesModel *model = new DevicesModel(audio, bluetooth);
    return *model;
}

DevicesModel::DevicesModel(platform::AudioOutputs *audio, platform::BluetoothDevices *bluetooth, QObject *parent)
    : QObject(parent)
    , m_audio(audio)
    , m_bluetooth(bluetooth)
{
    connect(&m_pendingReload, &ClockTimer::timeout, this, [this] { refreshBluetooth(true); });
    connect(m_audio, &platform::AudioOutputs::changed, this, &DevicesModel::audioChanged);
    // Only the outputs are read at construction; Bluetooth waits for a refresh.
    refreshOutputs();
}

QString DevicesModel::bluetoothSymbol(const QString &name, const QString &minorType)
{
    // The first match wins, so narrow names must stand before wide ones: with "airpods" on top,
    // "AirPods Pro" would never reach its own symbol. The parts must be lower case, since they are
    // looked up in lowered text.
    static const struct
    {
        std::initializer_list<const char *> parts;
        const char *symbol;
    } rules[] = {
        {{"airpods max"}, "airpodsmax"},
        {{"airpods pro"}, "airpodspro"},
        {{"airpods"}, "airpods"},
        {{"mouse"}, "computermouse"},
        {{"keyboard"}, "keyboard"},
        {{"trackpad"}, "hand.point.up.left"},
        {{"headphone", "headset", "beats"}, "headphones"},
        {{"speaker"}, "hifispeaker"},
        {{"controller", "gamepad"}, "gamecontroller"},
    };
    // Both texts are searched, so a device named "K1" with the minor type "Keyboard" still gets
    // the keyboard symbol.
    const QString text = (name + QLatin1Char(' ') + minorType).toLower();
    for (const auto &rule : rules) {
        for (const char *part : rule.parts) {
            if (text.contains(QLatin1String(part)))
                return QString::fromLatin1(rule.symbol);
        }
    }
    return QStringLiteral("dot.radiowaves.left.and.right");
}

QString DevicesModel::outputSymbol(platform::AudioTransport transport, const QString &name)
{
    using platform::AudioTransport;
    switch (transport) {
    case AudioTransport::airPlay:
        return QStringLiteral("airplayaudio");
    case AudioTransport::bluetooth:
        return name.toLower().contains(QLatin1String("airpods")) ? bluetoothSymbol(name, QString())
                                                                 : QStringLiteral("headphones");
    case AudioTransport::builtIn:
        return QStringLiteral("laptopcomputer");
    case AudioTransport::usb:
        return QStringLiteral("cable.connector");
    case AudioTransport::display:
        return QStringLiteral("tv");
    case AudioTransport::aggregate:
    case AudioTransport::other:
        break;
    }
    return QStringLiteral("speaker.wave.2");
}

QList<DevicesModel::BTDevice> DevicesModel::devicesOf(const QList<platform::BluetoothDevice> &read)
{
    QList<BTDevice> devices;
    for (const platform::BluetoothDevice &device : read) {
        // A device without a battery reading is still listed, with no levels.
        BTDevice entry{device.name, bluetoothSymbol(device.name, device.minorType), {}};
        // BlueZ reports one level per device: the main one, without a label.
        if (device.battery)
            entry.levels.append({QString(), *device.battery});
        devices.append(entry);
    }
    // Devices of the same name keep the order they were read in. The comparison is case-sensitive:
    // "Zen" comes before "alpha".
    std::stable_sort(devices.begin(), devices.end(),
                     [](const BTDevice &a, const BTDevice &b) { return a.name < b.name; });
    return devices;
}

void DevicesModel::refreshOutputs()
{
    QList<AudioOutput> outputs;
    for (const platform::AudioSink &sink : m_audio->sinks()) {
        // If the default output is one of those skipped here, currentOutput() finds no entry and
        // the name is empty.
        if (sink.transport == platform::AudioTransport::aggregate || sink.name.isEmpty())
            continue;
        outputs.append({sink.id, sink.name, outputSymbol(sink.transport, sink.name)});
    }
    // The list goes first, so that setCurrent() looks up the new default among the outputs just
    // read.
    setOutputs(outputs);
    setCurrent(m_audio->defaultSink());
}

void DevicesModel::audioChanged(bool listChanged)
{
    refreshOutputs();
    if (listChanged)
        m_pendingReload.start(reloadDelayMs); // replaces a wait under way
}

void DevicesModel::refreshBluetooth(bool force)
{
    // A forced refresh is also dropped while a read runs; it is not queued.
    if (m_loading)
        return;
    // Before the first good read there is no time to compare, so the read goes ahead. At exactly
    // 10000 ms it is still held back; at 10001 it runs.
    if (!force && m_lastBluetoothMs && Clock::shared().monotonicMs() - *m_lastBluetoothMs <= throttleMs)
        return;
    // Set before the read starts, so that an answer delivered at once would still leave the flag
    // cleared.
    setLoading(true);
    // The answer may come after the model is gone; the guarded pointer then turns it into nothing.
    QPointer<DevicesModel> self(this);
    m_bluetooth->read([self](const std::optional<QList<platform::BluetoothDevice>> &read) {
        if (self)
            self->bluetoothRead(read);
    });
}

void DevicesModel::bluetoothRead(const std::optional<QList<platform::BluetoothDevice>> &read)
{
    if (read) {
        // The list is stored before loadedOnce and loading change, so listeners to those signals
        // already see the new devices.
        setDevices(devicesOf(*read));
        setLoadedOnce(true);
        m_lastBluetooth = Clock::shared().now();
        m_lastBluetoothMs = Clock::shared().monotonicMs();
    } else {
        // A failed or late read keeps the list, and the next unforced refresh
        // tries again at once.
        setLoadedOnce(true);
    }
    setLoading(false);
}

void DevicesModel::appear()
{
    refreshOutputs();
    refreshBluetooth(false);
}

void DevicesModel::chooseOutput(uint id)
{
    // There is no separate alert output here: the default output is the one
    // write that counts.
    QPointer<DevicesModel> self(this);
    // The current output changes only once the server has accepted the choice; a refusal leaves
    // everything as it was. If a change report has already set the same id, setCurrent() ignores
    // the repeat.
    m_audio->setDefaultSink(id, [self, id](bool ok) {
        if (!self || !ok)
            return;
        self->setCurrent(id);
        Haptics::shared()->tap();
    });
}

const DevicesModel::AudioOutput *DevicesModel::currentOutput() const
{
    // The pointer leads into m_outputs and is valid only until that list is replaced.
    for (const AudioOutput &output : m_outputs) {
        if (output.id == m_current)
            return &output;
    }
    return nullptr;
}

QString DevicesModel::currentName() const
{
    const AudioOutput *output = currentOutput();
    return output ? output->name : QString();
}

QString DevicesModel::currentSymbol() const
{
    const AudioOutput *output = currentOutput();
    return output ? output->symbol : QStringLiteral("speaker.wave.2");
}

QVariantList DevicesModel::outputsVariant() const
{
    QVariantList list;
    for (const AudioOutput &output : m_outputs)
        list.append(QVariantMap{{"id", output.id}, {"name", output.name}, {"symbol", output.symbol}});
    return list;
}

QVariantList DevicesModel::devicesVariant() const
{
    QVariantList list;
    for (const BTDevice &device : m_devices) {
        QVariantList levels;
        // The limit itself counts as low: 20 percent is low, 21 is not.
        for (const Level &level : device.levels)
            levels.append(
                QVariantMap{{"label", level.label}, {"percent", level.percent}, {"low", level.percent <= lowLevel}});
        list.append(QVariantMap{{"name", device.name}, {"symbol", device.symbol}, {"levels", levels}});
    }
    return list;
}

void DevicesModel::setOutputs(const QList<AudioOutput> &outputs)
{
    if (outputs == m_outputs)
        return;
    // Taken before the list is replaced, because both are looked up in it. Renaming the current
    // output therefore sends both signals, while adding another one sends only outputsChanged.
    const QString name = currentName();
    const QString symbol = currentSymbol();
    m_outputs = outputs;
    emit outputsChanged();
    if (name != currentName() || symbol != currentSymbol())
        emit currentOutputChanged();
}

void DevicesModel::setCurrent(quint32 id)
{
    if (id == m_current)
        return;
    // Switching between two outputs with equal names and symbols sends currentChanged alone.
    const QString name = currentName();
    const QString symbol = currentSymbol();
    m_current = id;
    emit currentChanged();
    if (name != currentName() || symbol != currentSymbol())
        emit currentOutputChanged();
}

void DevicesModel::setDevices(const QList<BTDevice> &devices)
{
    if (devices == m_devices)
        return;
    m_devices = devices;
    emit devicesChanged();
}

void DevicesModel::setLoadedOnce(bool loaded)
{
    if (loaded == m_loadedOnce)
        return;
    m_loadedOnce = loaded;
    emit loadedOnceChanged();
}

void DevicesModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

#include "moc_DevicesModel.cpp"
