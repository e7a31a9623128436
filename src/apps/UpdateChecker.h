#pragma once

#include "foundation/AppInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// Decides for one installed application whether a newer version is
// published: the application store's lookup for store applications, the
// application's own update feed otherwise. Reads version numbers only;
// nothing is downloaded or installed. Every function that goes over the
// network answers with a future: requests run on a network thread of their
// own and no thread waits for them.
namespace UpdateChecker {

// One available update.
struct Update
{
    enum class Source { appStore, sparkle };

    AppInfo app;    // as checked, with the version read from disk
    QString latest; // the newest version as the source spells it
    Source source = Source::appStore;
    std::optional<QUrl> link; // the store page; store results with a numeric track only

    const QString &id() const { return app.url; }
};

// The answer for one application.
struct Outcome
{
    enum class Kind { update, upToDate, unsupported, failed };

    Kind kind = Kind::unsupported;
    std::optional<Update> update; // set for Kind::update

    static Outcome available(Update value) { return {Kind::update, std::move(value)}; }
    static Outcome of(Kind kind) { return {kind, std::nullopt}; }
};

// The result of checking many applications.
struct Report
{
    QList<Update> updates;
    int upToDate = 0;
    QList<AppInfo> unsupported;
    QList<AppInfo> failed;
    bool networkDisabled = false;
    QDateTime checkedAt;
};

// The outcome for `app`; every problem ends as unsupported or failed. The
// bundle is read on the pool.
QFuture<Outcome> check(const AppInfo &app);
// The same, reading the bundle on the calling thread.
QFuture<Outcome> checkFromDisk(const AppInfo &app);

// `app` with its version refreshed from its property list, and that list's
// dictionary (empty when unreadable).
std::pair<AppInfo, QVariantMap> reloadInfo(const AppInfo &app);

// The body of `url` (http or https only); none on a transport error, a status
// outside 200–299, after 15 seconds without progress or for a body of more
// than 16 MiB.
QFuture<std::optional<QByteArray>> fetch(const QUrl &url);

// The integer components of a version text and whether it is a pre-release.
struct VersionParts
{
    QList<qint64> components;
    bool preRelease = false;
};
VersionParts versionParts(const QString &version);

// Whether the version text `candidate` is newer than `installed`.
bool isNewer(const QString &candidate, const QString &installed);

// The store countries tried in order: this locale's region (lower-case),
// then "cn" and "us", without repeats.
QStringList storeCountries();
// The same for the region `territory` ("" for none).
QStringList storeCountries(const QString &territory);

// The two halves of `check`.
QFuture<Outcome> appStoreLookup(const AppInfo &app);
QFuture<Outcome> sparkleLookup(const AppInfo &app, const QUrl &feed);

} // namespace UpdateChecker
