/*
 * Turns an update feed into items in one streaming pass and judges whether each may be offered.
 * parse() keeps one unfinished item and the latest text; startElement opens items and reads
 * enclosure attributes, and endElement fills fields from child elements and stores the finished
 * item. A field given both ways keeps whichever value comes later in the document. Eligibility is
 * a separate step, so parse() also returns items that isEligible() would reject.
 */
#include "apps/Appcast.h"

#include "apps/UpdateChecker.h"
#include "platform/system/SystemVersion.h"

#include <QXmlStreamReader>

namespace Appcast {

namespace {

const QString shortVersionKey = QStringLiteral("sparkle:shortVersionString");
const QString versionKey = QStringLiteral("sparkle:version");
const QString minimumSystemKey = QStringLiteral("sparkle:minimumSystemVersion");
const QString channelKey = QStringLiteral("sparkle:channel");
const QString hardwareKey = QStringLiteral("sparkle:hardwareRequirements");

// Start of an element: a new item, or an enclosure's attributes on the
// current one.
void startElement(const QXmlStreamReader &reader, std::optional<Item> &current)
{
    const QStringView name = reader.qualifiedName();
    if (name == u"item") {
        current = Item();
        return;
    }
    // An enclosure outside an item has nothing to describe and is skipped.
    if (name != u"enclosure" || !current)
        return;
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        const QStringView key = attribute.qualifiedName();
        if (key == shortVersionKey)
            current->version = attribute.value().toString();
        else if (key == versionKey)
            current->build = attribute.value().toString();
        else if (key == minimumSystemKey)
            current->minimumSystem = attribute.value().toString();
    }
}

// End of an element: its trimmed text sets the field it names.
void endElement(QStringView name, const QString &text, std::optional<Item> &current, QList<Item> &items)
{
    if (name == u"item") {
        if (current) {
            // Runs at the item's end, when both fields have had their chance: an item with only
            // build "120" gets version "120".
            if (current->version.isEmpty())
                current->version = current->build;
            items.append(*current);
        }
        // Elements between items, such as the feed's own title, then find no current item and are
        // ignored.
        current.reset();
        return;
    }
    if (!current)
        return;
    const QString value = text.trimmed();
    if (name == shortVersionKey)
        current->version = value;
    else if (name == versionKey)
        current->build = value;
    else if (name == minimumSystemKey)
        current->minimumSystem = value;
    else if (name == channelKey)
        current->channel = value;
    else if (name == hardwareKey)
        current->hardware = value;
}

} // namespace

bool Item::isEligible(const QString &systemVersion) const
{
    if (version.isEmpty())
        return false;
    if (channel && !channel->isEmpty())
        return false;
    // Lower-casing first lets "2.0-RC1" match "rc".
    const QString lower = version.toLower();
    for (const char *word : {"alpha", "beta", "rc", "dev", "preview"}) {
        if (lower.contains(QLatin1String(word)))
            return false;
    }
    // A minimum of 14.0 rules the item out on 13.6; an item that names no minimum passes.
    if (minimumSystem && UpdateChecker::isNewer(*minimumSystem, systemVersion))
        return false;
    if (hardware) {
        const QString required = hardware->toLower();
        // An empty requirement counts as none.
        if (!required.isEmpty() && !required.contains(QLatin1String("arm64")))
            return false;
    }
    return true;
}

bool Item::isEligible() const
{
    return isEligible(platform::macSystemVersion());
}

QList<Item> parse(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    // Feeds often use the "sparkle:" prefix without declaring it; names are
    // matched as written.
    reader.setNamespaceProcessing(false);
    QList<Item> items;
    std::optional<Item> current;
    QString text;
    // Malformed XML makes readNext() return Invalid, after which atEnd() is true; an item still
    // open at that point is dropped.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Clearing at each start tag leaves a leaf element with its own text only, without the
            // whitespace before it.
            text.clear();
            startElement(reader, current);
            break;
        case QXmlStreamReader::Characters:
            // The reader may deliver one element's text in several pieces, so they are appended.
            if (!reader.isCDATA())
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            endElement(reader.qualifiedName(), text, current, items);
            break;
        default:
            break;
        }
    }
    return items;
}

} // namespace Appcast
