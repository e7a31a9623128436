/*
 * Reads an XBEL document in one streaming pass into a map from local path to latest use. A
 * bookmark's start tag resets path and latest, the application elements inside it may move latest
 * forward, and its end tag stores the pair. load feeds parse from the user's file, and lastUsed
 * only looks up the result.
 */
#include "storage/RecentlyUsed.h"

#include "foundation/FS.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

QDateTime parseDate(QStringView text)
{
    QDateTime date = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(text.toString(), Qt::ISODate);
    return date;
}

void keepLatest(QDateTime &latest, QStringView text)
{
    const QDateTime date = parseDate(text);
    // A missing or unreadable attribute parses to an invalid date and changes nothing.
    if (date.isValid() && (!latest.isValid() || date > latest))
        latest = date;
}

} // namespace

RecentlyUsed RecentlyUsed::load()
{
    QFile file(FS::home() + QStringLiteral("/.local/share/recently-used.xbel"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A list of a few hundred entries; a larger file is not a list we wrote.
    return parse(file.read(16 * 1024 * 1024));
}

RecentlyUsed RecentlyUsed::parse(const QByteArray &xbel)
{
    RecentlyUsed out;
    QXmlStreamReader xml(xbel);
    QString path;
    QDateTime latest;
    // atEnd also turns true on an XML error, so a damaged document still yields the bookmarks
    // closed before the damage.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == u"bookmark") {
                const QUrl url(attributes.value(QLatin1StringView("href")).toString());
                // An empty path marks a bookmark that is not a local file; its application
                // elements and end tag are then ignored.
                path = url.isLocalFile() ? url.toLocalFile() : QString();
                latest = QDateTime();
                keepLatest(latest, attributes.value(QLatin1StringView("visited")));
                keepLatest(latest, attributes.value(QLatin1StringView("modified")));
            } else if (!path.isEmpty() && xml.name() == u"application") {
                keepLatest(latest, attributes.value(QLatin1StringView("modified")));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"bookmark") {
            if (!path.isEmpty() && latest.isValid()) {
                // operator[] creates an invalid date for a new path, hence the validity test. A
                // path listed twice, with uses on 3 May and 1 May, keeps 3 May.
                QDateTime &stored = out.m_dates[path];
                if (!stored.isValid() || latest > stored)
                    stored = latest;
            }
            path.clear();
        }
    }
    return out;
}

std::optional<QDateTime> RecentlyUsed::lastUsed(const QString &path) const
{
    const auto found = m_dates.constFind(path);
    if (found == m_dates.constEnd())
        return std::nullopt;
    return found.value();
}
