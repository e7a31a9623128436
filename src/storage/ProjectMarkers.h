#pragma once

#include <QHash>
#include <QString>

// Decides whether a file lies inside a software project: a component of its
// path names a source or build folder ("src", "build", "node_modules", …, any
// case), or a folder above it holds a project marker ("package.json",
// "Cargo.toml", ".git", …). What each folder holds is looked up once per
// instance, so testing the files of many groups reads each folder once. Not
// shared between threads.
class ProjectMarkers
{
public:
    bool isProjectPath(const QString &path);

private:
    bool holdsMarker(const QString &folder);

    QHash<QString, bool> m_folders; // folder -> holds a marker
};
