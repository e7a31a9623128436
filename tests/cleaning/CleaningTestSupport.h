#pragma once

#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/FileSnapshot.h"
#include "support/Printers.h"

#include <QString>
#include <QStringList>

// A scanned item with the fields the page and the filter look at.
inline FileItem junkItem(const QString &url, qint64 size, bool selected = false, bool suggested = false)
{
    FileItem it;
    it.url = url;
    it.snapshot = FileSnapshot::capture(url);
    it.size = size;
    it.selected = selected;
    it.suggested = suggested;
    return it;
}

// English texts for the duration of a test.
struct EnglishTexts
{
    EnglishTexts() { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    ~EnglishTexts() { Defaults::shared().remove(QStringLiteral("language")); }
};

// Full Disk Access as the test says, restored afterwards.
struct DiskAccess
{
    explicit DiskAccess(bool granted)
        : m_previous(FS::hasFullDiskAccess())
    {
        FS::setHasFullDiskAccess(granted);
    }
    ~DiskAccess() { FS::setHasFullDiskAccess(m_previous); }
    bool m_previous;
};
