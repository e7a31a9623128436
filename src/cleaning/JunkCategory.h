#pragma once

#include "foundation/FileItem.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A group of junk items shown as one card.
struct JunkCategory
{
    QString id;    // category identifier, e.g. "userCache", "logs", "browser"
    QString title; // display texts in the user's language (see JunkCategoryTexts)
    QString subtitle;
    QString symbol; // SF Symbols name
    QColor color;
    QList<FileItem> items;
    bool expanded = false;                    // the card shows its item list
    bool alwaysPermanent = false;             // deleted for good, never moved to the Trash
    QStringList unchecked;                    // paths the scan could not read
    QHash<QString, QString> uncheckedReasons; // reasons of the unchecked paths that have their own
    bool needsFDA = false;                    // a root was unreadable without Full Disk Access
    bool scanCancelled = false;               // cancelled before it finished
    bool review = false;                      // never cleaned by routine or scheduled clean-up
    bool foundElsewhere = false;              // all it found is listed in an earlier category, kept once
};
