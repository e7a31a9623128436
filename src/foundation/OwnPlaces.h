#pragma once

#include <QString>

// Where the program keeps its own files in the user's home. On a home laid out
// like a Mac's these are the usual "Library/Application Support/Vesk" and
// "Library/Logs/<name>"; on a Linux home they sit under the XDG data folder
// (~/.local/share/Vesk), so the program never creates a ~/Library there, which
// would make the home read as Mac-laid-out on the next start.
namespace OwnPlaces {
// The folder of the program's data files (stores, ledger).
QString dataFolder();
// The folder of one of the program's own logs ("Dravelin").
QString logFolder(const QString &name);
// The folder of the program's own caches and scratch files
// ("Library/Caches/Vesk", ~/.cache/Vesk on a Linux home).
QString cacheFolder();
} // namespace OwnPlaces
