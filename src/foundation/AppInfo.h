#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// An installed application. Identified by its bundle path; two values are
// equal when path and measured size agree (a freshly measured size is a
// change), and hash by path alone.
struct AppInfo
{
    QString url;      // path of the .app bundle, as listed or given
    QString name;     // display name without the extension
    QString bundleID; // "" when the bundle has none
    QString version;
    std::optional<QString> executableName;
    std::optional<QString> teamID; // signing team identifier
    qint64 size = 0;               // bundle size in bytes; 0 until measured
    std::optional<QDateTime> lastUsed;
    // An application the host's package manager installed for the whole
    // system (a Linux desktop's packaged application): it removes it, this
    // program only clears what it keeps in the home. `removalCommand` is the
    // package manager's line for it ("sudo apt remove <package>", "flatpak
    // uninstall <id>"), empty when no package is known.
    bool systemManaged = false;
    QString removalCommand;

    const QString &id() const { return url; }

    // The bundle carries the application store's receipt (Contents/_MASReceipt).
    bool isFromAppStore() const;

    friend bool operator==(const AppInfo &a, const AppInfo &b) { return a.url == b.url && a.size == b.size; }
    friend bool operator!=(const AppInfo &a, const AppInfo &b) { return !(a == b); }
};

inline size_t qHash(const AppInfo &app, size_t seed = 0) noexcept
{
    return qHash(app.url, seed);
}
