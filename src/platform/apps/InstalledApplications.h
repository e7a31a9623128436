#pragma once

#include <QList>
#include <QString>

namespace platform {

// One installed application bundle.
struct InstalledApplication
{
    QString bundleIdentifier; // CFBundleIdentifier of the bundle's Info.plist
    QString bundlePath;       // the .app folder, under its logical path
};

// The application bundles that the system's lookup by bundle identifier finds.
// The product asks `shared()`; tests install their own or fill the fixture
// folders that the host's list reads.
class InstalledApplications
{
public:
    virtual ~InstalledApplications() = default;

    // Installed bundles that have an identifier, in the order the lookup
    // prefers them. `home` is the user's home folder.
    virtual QList<InstalledApplication> list(const QString &home) const = 0;

    static const InstalledApplications &shared();
    // Takes no ownership; nullptr returns to the host's list.
    static void install(const InstalledApplications *applications);
};

// Reads the application folders: "/Applications", "/Applications/Utilities",
// "/System/Applications", "/System/Applications/Utilities" and
// <home>/Applications, each "*.app" directly inside them and inside their
// direct sub-folders, with the identifier from its Contents/Info.plist. Folders
// outside the home are reached through the system-folder table.
class FolderInstalledApplications : public InstalledApplications
{
public:
    QList<InstalledApplication> list(const QString &home) const override;
};

} // namespace platform
