#pragma once

#include "foundation/FileItem.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUuid>

class QObject;
struct RemoveResult;

// Feeding files to the big mascot: what one dropped item may become (eaten
// with a taste, an application for the uninstaller, refused because the Mac
// needs it or it lies in the Trash already), the words for each, and the
// quitting of a running application.
namespace PemmoFeast {

enum class Taste { installer, screenshot, photo, video, archive, document, folder, other };

struct Verdict
{
    enum class Kind { eat, app, protectedItem, inTrash };
    Kind kind = Kind::eat;
    Taste taste = Taste::other; // with eat

    bool operator==(const Verdict &) const = default;
};

// Inside a Trash folder of the home or of a mounted volume (the folder
// itself does not count).
bool isInTrash(const QString &path);
// By the item's name, and whether it is a folder (document packages and
// photo libraries go by their extension).
Taste taste(const QString &name, bool folder);
// An application bundle, a protected place (the deletion rules with the
// user's exclusions, or a mount point), an item in the Trash, or a meal.
// Reads the file system: call it off the GUI thread.
Verdict verdict(const QString &path, bool isDirectory);

// What the mascot says when it refuses; empty for eat.
QString refusalLine(Verdict verdict);
// What it says while eating `count` items of `bytes` whose largest tastes so.
QString tasteLine(Taste taste, qint64 bytes, int count);
QString symbol(Taste taste);
// Photos, videos, documents and folders: the user's own files.
bool isPersonal(Taste taste);
// The clean-up's title: "Fed Pemmo: a.png + 2 more" / "喂Pemmo：a.png 等 3 项".
QString mealTitle(const QList<FileItem> &items);
// "2 completed · 1 already gone".
QString resultSummary(const RemoveResult &result);

// Whether an instance launched from the bundle runs (lists processes: a
// worker's job), and asking every one to quit politely, checked up to 20
// times 0.15 s apart on `context`'s thread: true when none is left.
bool isAppRunning(const QString &appPath);
QFuture<bool> quitRunningApps(const QString &appPath, QObject *context);

} // namespace PemmoFeast

// The items of one drop that will be eaten once the user confirms, with their
// tastes, and how many others were left alone (refused, or applications).
struct PemmoFeastPlan
{
    QUuid id = QUuid::createUuid();
    QList<FileItem> items;
    QList<PemmoFeast::Taste> tastes;
    int skipped = 0;

    // The taste of the largest item (the first among equals); other when empty.
    PemmoFeast::Taste mainTaste() const;
    qint64 totalBytes() const;
    bool hasPersonalFiles() const;
};
