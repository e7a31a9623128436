#pragma once

#include "apps/AppOwnerIndex.h"
#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One plug-in, driver, input method or similar bundle found in a Library
// folder, with the installed application that owns it and what is doubtful
// about it. Scanning reads the file system and runs pkgutil: never on the
// GUI thread.
struct SystemPlugin
{
    // The kinds in the order the scan visits them (and the page shows them).
    enum class Kind {
        audio,
        inputMethod,
        quickLook,
        spotlight,
        prefPane,
        screenSaver,
        internet,
        services,
        colorPicker,
        kext
    };

    // A folder under a Library folder and the bundle extensions accepted
    // there (lower-case).
    struct Folder
    {
        QString subPath;
        QSet<QString> extensions;
    };

    QString url; // path of the bundle as the listing gave it
    Kind kind = Kind::audio;
    QString name;
    std::optional<QString> bundleID;
    QString version;
    qint64 size = 0;                      // allocated bytes
    bool system = false;                  // under "/Library" rather than the user's Library
    std::optional<QString> owner;         // name of the owning installed application
    std::optional<FileSnapshot> snapshot; // identity when the scan found it
    bool orphan = false;                  // has an identity, yet no installed owner
    bool isUnsigned = false;              // no valid code signature
    std::optional<QDateTime> modified;
    bool inUse = false; // the bundle of a running application
    // When the scan began to read the bundle: deleted for good, it must hold
    // nothing changed since. Not part of what the row shows, so a rescan
    // that finds the same bundle leaves the plug-in equal.
    std::optional<QDateTime> scannedAt;

    friend bool operator==(const SystemPlugin &a, const SystemPlugin &b)
    {
        return a.url == b.url && a.kind == b.kind && a.name == b.name && a.bundleID == b.bundleID
               && a.version == b.version && a.size == b.size && a.system == b.system && a.owner == b.owner
               && a.snapshot == b.snapshot && a.orphan == b.orphan && a.isUnsigned == b.isUnsigned
               && a.modified == b.modified && a.inUse == b.inUse;
    }

    // Every kind, in case order.
    static const QList<Kind> &kinds();
    // The case name ("colorPicker").
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString &raw);
    // The kind's folders, in table order.
    static const QList<Folder> &folders(Kind kind);

    // The whole scan: every kind, "/Library" then the user's Library (not
    // for kernel extensions), every folder in table order; sorted.
    static QList<SystemPlugin> scanAll();

    // One bundle at `url` (a path on this host); none when it is Apple's.
    // `running` holds the cleaned bundle paths of running applications.
    static std::optional<SystemPlugin> describe(const QString &url, Kind kind, bool system, const AppOwnerIndex &index,
                                                const QSet<QString> &running);

    // Whether pkgutil attributes the file at `url` to one of Apple's packages.
    // A failed, timed-out or silent run says no.
    static bool isFromApplePackage(const QString &url);

    // Orphans first, then by the kind's case name, then by lower-cased name.
    static bool sortsBefore(const SystemPlugin &a, const SystemPlugin &b);
};

size_t qHash(const SystemPlugin &plugin, size_t seed = 0) noexcept;
