#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// One desktop entry (a ".desktop" file): how a Linux desktop names, starts
// and lists an application, an autostart item included.
struct DesktopEntry
{
    QString id;               // the file name without ".desktop" (for an entry of a
                              // folder's subfolder, its path there with "-" for "/")
    QString file;             // the entry's path
    QString name;             // Name= in the session's language (Name[zh_CN]=...), else Name=
    QString untranslatedName; // Name= itself, the same in every language (the id when none)
    QString exec;             // Exec=
    QString program;          // the program Exec= starts, resolved through PATH and links
    QString type;             // Type=
    bool hidden = false;      // Hidden=true: deleted, or switched off as an autostart item
    bool noDisplay = false;   // NoDisplay=true
    // X-GNOME-Autostart-enabled=false: an autostart item GNOME's session
    // settings switched off
    bool autostartEnabled = true;
    QString icon;      // Icon=
    QString flatpakId; // X-Flatpak=: the Flatpak application it starts
};

// The desktop entries of a set of folders, and which one a running program
// belongs to.
class DesktopEntries
{
public:
    // Reads the entries in `folders` (logical paths, opened through the
    // system locations table) and their subfolders; an id found in an earlier
    // folder wins, as the desktop's own lookup does.
    explicit DesktopEntries(const QStringList &folders);
    DesktopEntries() = default;

    const QList<DesktopEntry> &entries() const { return m_entries; }

    // The application entry whose program is `executable` (a process's
    // program): the same file, or a program in the same folder outside the
    // shared program folders (a launcher script beside its binary).
    const DesktopEntry *entryOfProgram(const QString &executable) const;

    static std::optional<DesktopEntry> read(const QString &file);
    // The name (in the session's language) of the application whose
    // desktop-file id is `id`, from the first of `folders` (logical paths)
    // that has its entry; empty when none.
    static QString nameOfApplication(const QString &id, const QStringList &folders);
    // The program of an Exec= line: its first word, quotes and field codes
    // dropped, "env X=Y" skipped, resolved through PATH and links.
    static QString programOf(const QString &exec);

private:
    QList<DesktopEntry> m_entries;
};

} // namespace platform
