#pragma once

#include <QString>
#include <QTemporaryDir>

// A small Mac-like home in a temporary folder. While it lives, VESK_TEST_HOME
// points at it, so every home-relative path of the product lands inside it.
class TempHome
{
public:
    TempHome();
    // A small Linux home instead: no "Library", the XDG folders (.cache,
    // .config, .local/share, .local/state) and the usual user folders.
    struct LinuxLayout
    {};
    explicit TempHome(LinuxLayout);
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const;

    // Creates a file (and its folders) with `bytes` bytes of content.
    QString makeFile(const QString &relative, qint64 bytes = 0);
    // Creates a folder (and its parents).
    QString makeDir(const QString &relative);

    // A second fixture folder that stands in for the system folders outside
    // the home (VESK_TEST_SYSTEM_ROOT): "/Applications/X.app" lands in it.
    QString systemRoot() const { return m_system.path(); }
    QString systemPath(const QString &logicalPath) const { return m_system.path() + logicalPath; }

private:
    void point();

    QTemporaryDir m_dir;
    QTemporaryDir m_system;
    QByteArray m_previous;
    bool m_hadPrevious = false;
    QByteArray m_previousSystem;
    bool m_hadPreviousSystem = false;
};
