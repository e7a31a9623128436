/*
 * Builds a throwaway home and system folder and points two environment variables at them, putting
 * the earlier values back on destruction. Both constructors redirect through point() and differ
 * only in the folders they create. Homes that overlap must be destroyed in reverse order, since
 * each one restores what it found.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempHome::TempHome()
{
    point();
    for (const char *folder : {"Library/Caches", "Library/Logs", "Library/Application Support", "Library/Preferences",
                               "Library/Containers", ".Trash", "Downloads", "Desktop", "Documents"})
        makeDir(QString::fromUtf8(folder));
}

TempHome::TempHome(LinuxLayout)
{
    point();
    for (const char *folder :
         {".cache", ".config", ".local/share", ".local/state", "Downloads", "Desktop", "Documents"})
        makeDir(QString::fromUtf8(folder));
}

void TempHome::point()
{
    // The flag is needed beside the value because qgetenv() returns an empty array both for an
    // unset variable and for an empty one.
    m_hadPrevious = qEnvironmentVariableIsSet("VESK_TEST_HOME");
    m_previous = qgetenv("VESK_TEST_HOME");
    qputenv("VESK_TEST_HOME", m_dir.path().toUtf8());
    m_hadPreviousSystem = qEnvironmentVariableIsSet("VESK_TEST_SYSTEM_ROOT");
    m_previousSystem = qgetenv("VESK_TEST_SYSTEM_ROOT");
    qputenv("VESK_TEST_SYSTEM_ROOT", m_system.path().toUtf8());
}

TempHome::~TempHome()
{
    // A variable that was unset before is removed, not left behind as an empty string.
    if (m_hadPrevious)
        qputenv("VESK_TEST_HOME", m_previous);
    else
        qunsetenv("VESK_TEST_HOME");
    if (m_hadPreviousSystem)
        qputenv("VESK_TEST_SYSTEM_ROOT", m_previousSystem);
    else
        qunsetenv("VESK_TEST_SYSTEM_ROOT");
}

QString TempHome::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString TempHome::makeFile(const QString &relative, qint64 bytes)
{
    const QString full = filePath(relative);
    // The parents are made first, since opening a file for writing does not create missing
    // folders.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(bytes, 'x'));
    return full;
}

QString TempHome::makeDir(const QString &relative)
{
    const QString full = filePath(relative);
    QDir().mkpath(full);
    return full;
}
