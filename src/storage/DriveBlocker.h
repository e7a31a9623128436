#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// One process that keeps a volume busy, as the user sees it: an application
// (for any process inside its bundle, the application's own process), this
// program, the Spotlight indexer, a terminal shell or a background process.
struct DriveBlocker
{
    enum class Kind { app, own, spotlight, shell, background };

    qint32 pid = 0; // the process to act on
    QString name;
    Kind kind = Kind::background;
    // When that process started, as found: it is signalled only while the
    // process with this number still has this start, so a number used again
    // by an unrelated process is never signalled. None: nothing to signal.
    std::optional<quint64> started;

    // The advice line under the name.
    static QString hint(Kind kind);
    // The box's symbol for a kind.
    static QString symbol(Kind kind);
    static QString key(Kind kind);
    // Whether the box offers to quit it (applications and background ones).
    static bool quittable(Kind kind) { return kind == Kind::app || kind == Kind::background; }

    // The form views read: pid, name, kind, symbol, hint, quittable.
    QVariantMap toVariant() const;

    friend bool operator==(const DriveBlocker &, const DriveBlocker &) = default;
};
