#pragma once

#include "foundation/FileSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// One start-up item: a launch agent or daemon property list, or on a Linux
// home a desktop autostart entry or one of the user's systemd units.
struct LaunchItem
{
    enum class Domain { userAgent, systemAgent, daemon };
    // What kind of file the item is, which decides how it is switched.
    enum class Source {
        launchJob, // a launchd property list: renamed to or from ".disabled"
        autostart, // a desktop autostart entry: Hidden= in the user's own copy
        userUnit,  // a systemd user unit: enabled or disabled by systemctl --user
    };

    QUuid id = QUuid::createUuid();
    QString url;   // path of the property-list file
    QString label; // job label (reverse-DNS style); an autostart entry's Name=
    // The name the desktop shows for an autostart entry, in the session's
    // language; empty for the other items, whose names come from the label.
    // The label stays the item's identity whatever the language.
    QString shownName;
    QString program; // program path, or the first program argument
    Domain domain = Domain::userAgent;
    Source source = Source::launchJob;
    // The system provides the item (an autostart entry of the system's
    // folder, or the user's copy that hides one): it is switched off, never
    // deleted, since deleting the user's copy would bring the system's back.
    bool systemProvided = false;
    bool isDisabled = false;
    bool runAtLoad = false;
    std::optional<FileSnapshot> snapshot; // identity when the scan found it

    // When such a job runs, e.g. "After login".
    static QString detail(Domain domain);

    // The name shown for one job: the application in the program path, else
    // taken from the label ("com.example.updater.agent" gives "Updater · agent").
    static QString displayName(const QString &label, const QString &program);
    // The owning application's name; for nested bundles the outermost one.
    static QString appName(const QString &label, const QString &program);
    // Key grouping one vendor's jobs: the first three label pieces, lower-case.
    QString groupKey() const;
    // Advice shown for a group of jobs, chosen by keywords in the name and labels.
    static QString advice(const QString &name, const QStringList &labels);

    // Every launch agent and daemon file of the user's LaunchAgents, then
    // /Library/LaunchAgents and /Library/LaunchDaemons (".plist" and
    // ".plist.disabled" files), sorted by label. Reads files: call it off the
    // GUI thread.
    static QList<LaunchItem> scanAll();

    // Whether the user's systemd unit `unitFile` starts at log-in: a target
    // of the user's wants or requires it (a link in its folder
    // "<target>.wants" or "<target>.requires" beside the unit). Reads the
    // folder: off the GUI thread.
    static bool unitWanted(const QString &unitFile);
    // Those links themselves (logical paths).
    static QStringList unitLinks(const QString &unitFile);
    // Of those, the symbolic links that lead to `unitFile` itself: what
    // enabling that unit made. A same-named entry that is no link, or a link
    // to another file, is left out.
    static QStringList unitLinksTo(const QString &unitFile);

    // An autostart entry's translated name stands for both; an untranslated
    // one is read like a label.
    bool translated() const { return !shownName.isEmpty() && shownName != label; }
    QString displayName() const { return translated() ? shownName : displayName(label, program); }
    QString appName() const { return translated() ? shownName : appName(label, program); }

    friend bool operator==(const LaunchItem &a, const LaunchItem &b)
    {
        return a.id == b.id && a.url == b.url && a.label == b.label && a.shownName == b.shownName
               && a.program == b.program && a.domain == b.domain && a.source == b.source
               && a.systemProvided == b.systemProvided && a.isDisabled == b.isDisabled && a.runAtLoad == b.runAtLoad
               && a.snapshot == b.snapshot;
    }
    friend bool operator!=(const LaunchItem &a, const LaunchItem &b) { return !(a == b); }
};

size_t qHash(const LaunchItem &item, size_t seed = 0) noexcept;
