#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

// What the junk scan knows about AI applications and coding tools: which
// bundle identifiers and Application Support folders belong to which tool, and
// which of their folders are rebuildable caches or runtimes. One table drives
// the deep scanner, the owner lookup and the AI app caches category.
namespace AISpace {

struct Tool
{
    QString id;
    QString name; // three names follow the language at first use
    QStringList bundleIDs;
    QStringList supportDirs; // names under ~/Library/Application Support
    QStringList runtime;     // re-downloadable runtime folders in each support folder
    QString symbol;
    QStringList homeRuntime;                 // home-relative runtime folders
    QList<std::pair<QString, QString>> keep; // home-relative user data, with its note
};

// The fourteen tools, in order. Built once per process on first use.
const QList<Tool> &catalogue();

// Rebuildable cache sub-folders that such apps (Electron and Chromium based
// ones) keep directly inside their support folder. Compared with a path's last
// component; the junk scan looks for the same names in the support folders of
// the chat and office apps it knows.
const QStringList &cacheFolderNames();

// True when the path exists and is a folder (links followed).
bool dirExists(const QString &path);

// Every tool's bundle identifiers (19).
QSet<QString> allBundleIDs();

// The cache folders of the AI app caches category: for each tool that is not
// running, the known cache folders inside its support folders, then its
// ~/Library/Caches/<identifier> folders; protected and excluded paths dropped.
QStringList cacheFolders();

} // namespace AISpace
