#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The context-menu entries of the desktop's file managers that start one
// program: Nautilus (executable scripts in its scripts folder, folders as
// submenus), Nemo (".nemo_action" files), Dolphin (service-menu desktop
// files, one per submenu) and Thunar (custom actions in its "uca.xml", where
// the user's own actions stay as they are). Every entry starts
// `<program> run --tag N [--folder <folder shown>] -- <selection>`: the
// selection reaches the program as separate arguments ("%F", "$@"), never
// inside a shell string. The menus are written once, not per right-click.
namespace FileManagerMenus {

// Where the file managers keep their user files (XDG_DATA_HOME and
// XDG_CONFIG_HOME of the home).
struct Places
{
    QString dataHome;
    QString configHome;
};

// One menu entry as written: its tag, its title and the submenu it sits in
// (empty for the top level).
struct Entry
{
    int tag = 0;
    QString title;
    QString submenu;
};

enum class Manager { nautilus, nemo, dolphin, thunar };

// One entry as it stands in a file manager's files, read back.
struct WrittenEntry
{
    Manager manager = Manager::nautilus;
    QString file;
    QString title;
    QString submenu;
    // The command line split into its arguments as the file manager splits
    // it (field codes and "$@" as they stand).
    QStringList arguments;
};

// Writes every file manager's entries for `program`, replacing the ones
// written before; false when a file could not be written (a Thunar list
// that cannot be read is left alone and counts as a failure).
bool install(const Places &places, const QString &program, const QList<Entry> &entries);
// Removes every entry written by install, and the folders it made when they
// are left empty. False when one could not be removed.
bool remove(const Places &places);
// The entries install wrote that are there now.
QList<WrittenEntry> read(const Places &places);
// Whether all of `entries` are written for `program`, in every file manager.
bool isInstalled(const Places &places, const QString &program, const QList<Entry> &entries);

// The folder named by a `--folder` argument: a path, or a "file://" URI as
// Nautilus gives it; none for anything else or an empty argument.
std::optional<QString> folderArgument(const QString &argument);

// Desktop-entry quoting of one argument (double quotes, with `"`, "`", "$"
// and "\" escaped) where it needs any; the same text is valid in a shell.
QString quoted(const QString &argument);
// Splits a command line written with that quoting (and single quotes).
QStringList splitArguments(const QString &commandLine);

} // namespace FileManagerMenus

} // namespace platform
