#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The application whose window is in front, by bundle identifier, and its
// changes. On a host whose applications have no bundles the identifier comes
// from a table of well-known programs (bundleIdForWindowClass); others keep
// their own class name. Empty when no application is known to be in front.
class FrontmostApplication : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString bundleId() const = 0;

    // The host's watcher; tests put a fake in its place (null restores).
    static FrontmostApplication &shared();
    static void setForTesting(FrontmostApplication *front);

    // The bundle identifier a program is known by, from its window class
    // ("code", "jetbrains-idea", "kitty", "gnome-terminal-server"…); the
    // lower-cased class itself for a program the table does not know, empty
    // for an empty class.
    static QString bundleIdForWindowClass(const QString &windowClass);

signals:
    // An application came to the front / left it.
    void activated(const QString &bundleId);
    void deactivated(const QString &bundleId);
};

} // namespace platform
