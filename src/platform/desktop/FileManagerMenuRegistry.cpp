/*
 * Switches this program's file-manager menu on and off and reports its state for one home. state
 * and setEnabled both look up the program path first and stop early when no executable file is
 * there. Otherwise they pass the home's data and config folders to FileManagerMenus, which does
 * the reading and writing. The path set for tests is the one piece of shared state, guarded by
 * programMutex.
 */
#include "platform/desktop/FileManagerMenuRegistry.h"

#include "platform/system/HostPlaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

namespace platform::FileManagerMenuRegistry {

namespace {

QMutex programMutex;
QString testProgram;

bool hasProgram(const QString &program)
{
    // isFile rules out folders, which can carry the execute bit as well.
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString programPath()
{
    {
        const QMutexLocker lock(&programMutex);
        if (!testProgram.isEmpty())
            return testProgram;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vesk-finder");
}

void setProgramForTesting(const QString &path)
{
    const QMutexLocker lock(&programMutex);
    testProgram = path;
}

FileManagerMenus::Places places(const QString &home)
{
    const HostPlaces host = HostPlaces::forHome(home);
    return {host.dataHome(), host.configHome()};
}

State state(const QString &home, const QList<FileManagerMenus::Entry> &entries)
{
    const QString program = programPath();
    if (!hasProgram(program))
        return State::missing;
    return FileManagerMenus::isInstalled(places(home), program, entries) ? State::enabled : State::disabled;
}

bool setEnabled(const QString &home, bool enabled, const QList<FileManagerMenus::Entry> &entries)
{
    const QString program = programPath();
    if (!hasProgram(program))
        return false;
    if (enabled)
        return FileManagerMenus::install(places(home), program, entries);
    return FileManagerMenus::remove(places(home));
}

} // namespace platform::FileManagerMenuRegistry
