#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Which applications own which folders of the user's Library, and the names
// some of them are shown by. The cleaning layer knows these applications: it
// builds the table and installs it once at start (installItemOwnerTable in
// ItemOwners.h), before any scan or removal asks ownerBundleIDs or
// appDisplayName.
struct ItemOwnerTable
{
    struct Folder
    {
        QString libraryPath; // relative to ~/Library
        QStringList owners;  // bundle identifiers
    };

    QList<Folder> folders;         // in table order
    QHash<QString, QString> names; // bundle identifier -> the name it is shown by
};
