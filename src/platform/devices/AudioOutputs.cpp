/*
 * Sorts a sink into a transport by running an ordered chain of tests over the facts the server
 * reported, where the first match decides and a sink that matches none is `other`.
 */
#include "platform/devices/AudioOutputs.h"

namespace platform {

namespace {

bool has(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

} // namespace

AudioTransport sinkTransport(const SinkFacts &facts)
{
    // PulseAudio names the module in `driver`; PipeWire says "PipeWire" for
    // every sink and tells its null sinks by their factory.
    if (has(facts.driver, "combine") || has(facts.driver, "null-sink")
        || facts.factory == QLatin1String("support.null-audio-sink") || facts.deviceClass == QLatin1String("abstract"))
        return AudioTransport::aggregate;
    if (has(facts.driver, "raop") || facts.api == QLatin1String("raop") || facts.name.startsWith(QLatin1String("raop")))
        return AudioTransport::airPlay;
    if (facts.bus == QLatin1String("bluetooth") || facts.api == QLatin1String("bluez5")
        || facts.name.startsWith(QLatin1String("bluez")))
        return AudioTransport::bluetooth;
    if (facts.bus == QLatin1String("usb"))
        return AudioTransport::usb;
    // The port is looked at before the bus because an HDMI output on a PCI card also has bus
    // "pci": port "hdmi-output-0" gives display here, while "analog-output-speaker" goes on to the
    // next test and becomes builtIn.
    for (const QString &port : {facts.portName, facts.portDescription}) {
        if (has(port, "hdmi") || has(port, "displayport"))
            return AudioTransport::display;
    }
    if (facts.formFactor == QLatin1String("internal") || facts.bus == QLatin1String("pci")
        || facts.bus == QLatin1String("platform"))
        return AudioTransport::builtIn;
    return AudioTransport::other;
}

} // namespace platform

#include "moc_AudioOutputs.cpp"
