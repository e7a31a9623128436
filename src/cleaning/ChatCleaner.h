#pragma once

#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>

class ChatFileList;

// The chat applications whose conversation media and caches can be cleaned,
// the four kinds of such files, how a file is sorted into a kind, and the walk
// that lists an application's files. Pure functions and value types; the walk
// is synchronous and runs on a worker thread.
namespace ChatCleaner {

struct ChatApp
{
    QString id;        // bundle identifier; outside requests name the app by it
    QString name;      // display name in the current language
    QStringList roots; // folders to walk, in order
    // Names of the application's own folders below its roots whose files are
    // caches, as a "cache" folder's are, although their names say it
    // otherwise (Telegram Desktop's "media_cache").
    QStringList cacheFolders = {};

    friend bool operator==(const ChatApp &a, const ChatApp &b)
    {
        return a.id == b.id && a.name == b.name && a.roots == b.roots && a.cacheFolders == b.cacheFolders;
    }
};

enum class FileType { image, video, file, cache };
inline constexpr std::array<FileType, 4> allFileTypes{FileType::image, FileType::video, FileType::file,
                                                      FileType::cache};
QString rawValue(FileType type);
std::optional<FileType> fileTypeFromRaw(const QString &raw);
QString title(FileType type);
QString symbol(FileType type);

struct ChatFile
{
    QUuid id;        // new for every file a scan finds
    QString url;     // absolute path
    qint64 size = 0; // allocated bytes on disk
    QDateTime date;  // content modification date; distantPast() when unknown
    FileType type = FileType::cache;
    // The file as the walk saw it, so that a removal leaves a file that was
    // replaced or rewritten since alone.
    std::optional<FileSnapshot> snapshot;

    friend bool operator==(const ChatFile &a, const ChatFile &b)
    {
        return a.id == b.id && a.url == b.url && a.size == b.size && a.date == b.date && a.type == b.type
               && a.snapshot == b.snapshot;
    }
};

// The date of a file whose modification date is unknown: earlier than any cut-off.
QDateTime distantPast();

// The supported applications, built on each call so names follow the language.
QList<ChatApp> apps();
// The applications of the current home: the table above on a Mac-layout
// home; on a Linux home the chat applications that exist there (Telegram,
// Slack, Discord, WeChat) with their data folders in the home.
QList<ChatApp> homeApps();
// The app with exactly this identifier (case-sensitive), in the table above
// or among the current home's; none when unknown.
std::optional<ChatApp> app(const QString &id);

// <home>/Library/Containers/<id>/Data/<path>.
QString container(const QString &id, const QString &path);

// Lower-cased extensions. Files with a skipped extension (databases, journals,
// settings, libraries) are never offered, in whatever folder they lie.
const QSet<QString> &skippedExtensions();
const QSet<QString> &imageExtensions();
const QSet<QString> &videoExtensions();
const QSet<QString> &fileExtensions();

// The kind of the file at `path`, or none when it is not offered. The words
// of its folders are read from the home folder on: the home's own path plays
// no part.
std::optional<FileType> classify(const QString &path);

// Every offered regular file of at least one allocated byte under the app's
// roots, largest first. Links are never followed, unreadable entries are
// skipped. Stops early, with what it found so far, when the calling thread's
// task is cancelled. Blocks: never call on the GUI thread.
QList<ChatFile> scan(const ChatApp &app);
// The same over explicit roots, with the names of folders whose files are
// all caches.
QList<ChatFile> scanRoots(const QStringList &roots, const QStringList &cacheFolders = {});
// The walk itself, kept compact: what `scanRoots` builds its rows from.
ChatFileList walkRoots(const QStringList &roots, const QStringList &cacheFolders = {});

// An application with that identifier is installed, or one of its roots
// exists. Reads the disk: not for the GUI thread.
bool isPresent(const ChatApp &app);

} // namespace ChatCleaner
