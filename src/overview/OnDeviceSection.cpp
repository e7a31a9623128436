#include "overview/OnDeviceSection.h"

#include "foundation/Lang.h"
#include "overview/OverviewSettings.h"
#include "platform/desktop/LanguageModel.h"

OnDeviceSection::OnDeviceSection(QObject *parent)
    : QObject(parent)
    , m_onDevice(OverviewSettings::onDeviceModel.get())
{
}

bool OnDeviceSection::available() const
{
    return platform::LanguageModel::shared().isAvailable();
}

QString OnDeviceSection::status() const
{
    // The system language model framework does not exist on this platform,
    // which is the case of a system older than the one that brings it.
    return Lang::pick("需要 macOS 26", "Requires macOS 26");
}

void OnDeviceSection::setOnDevice(bool on)
{
    m_onDevice = on;
    OverviewSettings::onDeviceModel.set(on);
    emit changed();
}

#include "moc_OnDeviceSection.cpp"
