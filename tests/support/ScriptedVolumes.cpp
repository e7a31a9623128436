/*
 * Serves volume facts from plain lists that a test fills in, and registers itself as the installed
 * volume service from constructor to destructor. An eject leaves the volume list as it is: it
 * records the path as ejected, and mounted() filters such paths out. The mutex is there because
 * queries can come from worker threads.
 */
#include "support/ScriptedVolumes.h"

ScriptedVolumes::ScriptedVolumes()
{
    install(this);
}

ScriptedVolumes::~ScriptedVolumes()
{
    install(nullptr);
}

platform::VolumeFacts &ScriptedVolumes::add(const QString &folder)
{
    platform::VolumeFacts facts;
    facts.path = roots.first() + QLatin1Char('/') + folder;
    facts.name = folder;
    facts.isInternal = false;
    facts.isLocal = true;
    facts.isEjectable = true;
    facts.isRemovable = true;
    facts.isBrowsable = true;
    facts.isReadOnly = false;
    facts.isRootFileSystem = false;
    facts.totalCapacity = 64'000'000'000;
    facts.availableCapacity = 32'000'000'000;
    devices.insert(facts.path, {QStringLiteral("usb"), QStringLiteral("Flash Disk")});
    volumes.append(facts);
    // The reference points into the list, so change the facts before the next add() or remove(),
    // which can move or destroy the element. The device entry keeps the path set above, even if
    // the caller then changes facts.path.
    return volumes.last();
}

void ScriptedVolumes::remove(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    // Only the facts go; the device entry and any ejected mark for this path stay.
    volumes.removeIf([&path](const platform::VolumeFacts &facts) { return facts.path == path; });
}

std::optional<QList<platform::VolumeFacts>> ScriptedVolumes::mounted() const
{
    QMutexLocker lock(&m_mutex);
    if (!tableReadable)
        return std::nullopt;
    QList<platform::VolumeFacts> list;
    for (const platform::VolumeFacts &facts : volumes) {
        if (!m_ejected.contains(facts.path))
            list.append(facts);
    }
    return list;
}

bool ScriptedVolumes::isUserVolume(const QString &path) const
{
    for (const QString &root : roots) {
        // The root itself is no user volume, nor is the bare root with a slash: with
        // "/media/tester", "/media/tester/a" passes and "/media/tester/" does not.
        if (path.startsWith(root + QLatin1Char('/')) && path.size() > root.size() + 1)
            return true;
    }
    return false;
}

std::optional<platform::DeviceFacts> ScriptedVolumes::device(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = devices.constFind(path);
    return it == devices.cend() ? std::nullopt : std::optional<platform::DeviceFacts>(*it);
}

QSet<QString> ScriptedVolumes::ejectableMountPoints() const
{
    QMutexLocker lock(&m_mutex);
    QSet<QString> points;
    if (ejectService) {
        for (const platform::VolumeFacts &facts : volumes)
            points.insert(facts.path);
    }
    return points;
}

std::optional<QString> ScriptedVolumes::unmountAndEject(const QString &path) const
{
    std::function<std::optional<QString>(const QString &)> script;
    {
        // The script is copied under the lock and called after it is released, because the mutex
        // is not recursive: a script that calls remove() or mounted() would otherwise deadlock.
        QMutexLocker lock(&m_mutex);
        ++m_ejectCalls;
        script = eject;
    }
    const std::optional<QString> error = script ? script(path) : std::nullopt;
    // Only a successful eject hides the volume; after an error it stays mounted, while the call
    // has been counted either way.
    if (!error) {
        QMutexLocker lock(&m_mutex);
        m_ejected.append(path);
    }
    return error;
}

int ScriptedVolumes::ejectCalls() const
{
    QMutexLocker lock(&m_mutex);
    return m_ejectCalls;
}
