#pragma once

#include "platform/volumes/ExternalVolumes.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <functional>

// A volume service that tests script: the mounted volumes with their facts,
// the devices behind them, where user volumes live and what an eject does.
// Installed while it lives; read from workers, so change it only between
// refreshes.
class ScriptedVolumes : public platform::ExternalVolumes
{
public:
    ScriptedVolumes();
    ~ScriptedVolumes() override;

    // A volume under the first root, named by its folder, with the facts of
    // an external USB stick unless changed; returns its mount point.
    platform::VolumeFacts &add(const QString &folder);
    void remove(const QString &path);

    std::optional<QList<platform::VolumeFacts>> mounted() const override;
    bool isUserVolume(const QString &path) const override;
    std::optional<platform::DeviceFacts> device(const QString &path) const override;
    QSet<QString> ejectableMountPoints() const override;
    std::optional<QString> unmountAndEject(const QString &path) const override;
    int ejectCalls() const;

    // Where user volumes are mounted (the Mac's /Volumes).
    QStringList roots{QStringLiteral("/media/tester")};
    QList<platform::VolumeFacts> volumes;
    // Mount points -> their device; absent: no device.
    QHash<QString, platform::DeviceFacts> devices;
    // Whether the ejection service runs (then it knows every volume).
    bool ejectService = true;
    // What an eject does: none for success, or the error text. By default it
    // succeeds and the volume leaves the list.
    std::function<std::optional<QString>(const QString &)> eject;
    // False: the mount table cannot be read.
    bool tableReadable = true;

private:
    mutable QMutex m_mutex;
    mutable int m_ejectCalls = 0;
    mutable QStringList m_ejected;
};
