#pragma once

#include "foundation/FileItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The traces of one browser, or of the system, as one scan found them.
struct PrivacyGroup
{
    QString id;                      // "safari", a Chromium browser's bundle identifier, "firefox" or "system"
    QString title;                   // display name
    QString symbol;                  // symbol name of its icon
    std::optional<QString> bundleID; // the browser's bundle identifier; none for the system
    QList<FileItem> items;           // the traces, in scan order
    // Other identifiers the browser runs under (a Linux desktop's Firefox is
    // "firefox" or "firefox-esr"); its traces wait while any of them runs.
    QStringList alsoRunsAs;

    friend bool operator==(const PrivacyGroup &a, const PrivacyGroup &b) = default;
};
