#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// The desktop's list of recently used files (the XBEL file that desktop
// applications keep under the home's ".local/share"): when each listed file
// was last used. It stands in for the system's "last used" metadata, which
// this platform does not keep per file.
class RecentlyUsed
{
public:
    // Reads the list under the home folder; empty when it is missing or unreadable.
    static RecentlyUsed load();
    // Reads one XBEL document.
    static RecentlyUsed parse(const QByteArray &xbel);

    // The latest use recorded for the path (absolute, as listed); none when
    // the file is not listed.
    std::optional<QDateTime> lastUsed(const QString &path) const;
    qsizetype size() const { return m_dates.size(); }

private:
    QHash<QString, QDateTime> m_dates;
};
