#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reads an application's update feed (an RSS "appcast") into the few fields
// the update check needs, and decides which announced versions may be offered
// to this Mac.
namespace Appcast {

// One announced version.
struct Item
{
    QString version;                      // display version; the build when none is given
    QString build;                        // "" when absent
    std::optional<QString> minimumSystem; // lowest system version it runs on
    std::optional<QString> channel;       // absent for the default channel
    std::optional<QString> hardware;      // hardware requirement

    // Whether the item may be offered on a Mac running `systemVersion`
    // (major.minor.patch): a version, the default channel, no pre-release
    // word, a minimum system not above the running one, and arm64 when the
    // hardware is named.
    bool isEligible(const QString &systemVersion) const;
    // The same against the running system.
    bool isEligible() const;
};

// The items of the feed `data` in document order. Names keep their prefix
// ("sparkle:version"), CDATA text is not read, and the items finished before
// malformed XML are kept.
QList<Item> parse(const QByteArray &data);

} // namespace Appcast
