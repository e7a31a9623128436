/*
 * Exercises version comparison, country order, store lookups, feed lookups and raw fetches against
 * test servers. The lookup tests write a bundle into a TempHome and point the checker at a server,
 * through an environment variable or the bundle's own feed key. They then check both the outcome
 * and the requests the server recorded, since a right answer reached by needless requests also
 * counts as a failure. Server, bundle and environment overrides must be in place before check() is
 * called and last until awaitResult returns.
 */
#include "apps/UpdateChecker.h"
#include "UpdateTestServer.h"
#include "support/Await.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using UpdateChecker::Outcome;

namespace {

using Kind = Outcome::Kind;

// A bundle under /Applications of the fixture's system root, with an XML
// property list of text values; `store` adds the store receipt.
AppInfo makeApp(const TempHome &home, const QString &name, const QList<std::pair<QString, QString>> &info,
                bool store = false)
{
    // The record keeps the logical path while the files go under the fixture's root. Writing to
    // the logical path instead would touch the machine's own /Applications.
    const QString logical = QStringLiteral("/Applications/%1.app").arg(name);
    const QString real = home.systemPath(logical);
    QDir().mkpath(real + "/Contents");
    QString xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    // Escaping keeps the XML well formed for values such as "a&b c#d+e" in the store test, where a
    // bare & would break the property list.
    for (const auto &[key, value] : info)
        xml += QStringLiteral("<key>%1</key><string>%2</string>").arg(key.toHtmlEscaped(), value.toHtmlEscaped());
    xml += "</dict></plist>";
    QFile file(real + "/Contents/Info.plist");
    file.open(QIODevice::WriteOnly);
    file.write(xml.toUtf8());
    // An empty directory is enough to send these apps down the store path; without it the feed
    // tests reach the feed.
    if (store)
        QDir().mkpath(real + "/Contents/_MASReceipt");
    AppInfo app;
    app.url = logical;
    app.name = name;
    for (const auto &[key, value] : info) {
        if (key == "CFBundleIdentifier")
            app.bundleID = value;
        if (key == "CFBundleShortVersionString")
            app.version = value;
    }
    return app;
}

// An empty list still gives a well-formed reply with an empty "results" array, so finding nothing
// can be tested apart from a body that is not JSON.
QByteArray storeResults(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{"results", results}}).toJson();
}

// Answers every request with `body`, announcing its length or not (the end
// then being the closed connection); or, with `endless`, with `body` again
// and again, never ending, up to a bound of 64 MiB that a reader who does not
// stop in time reaches.
class BulkServer
{
public:
    enum class Mode { withLength, untilClosed, endless };
    // Tested before each further write. With the 1 MiB body used below, m_sent therefore stops at
    // exactly 64 MiB after 64 writes.
    static constexpr qint64 endlessBound = 64 * 1024 * 1024;

    // No port is given, so the system picks a free one; url() reads it back from the listening
    // server.
    BulkServer(QByteArray body, Mode mode)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, body, mode] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, body, mode] {
                    socket->readAll();
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\n";
                    if (mode == Mode::withLength)
                        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
                    socket->write(head + "\r\n" + body);
                    // Counts body bytes handed to the socket, without the headers; the client may
                    // not have read them yet.
                    m_sent += body.size();
                    if (mode != Mode::endless) {
                        // Qt closes the socket only after the pending bytes are written, so a
                        // large body is not cut short from this side.
                        socket->disconnectFromHost();
                        return;
                    }
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, body] {
                        // Writes again only when the socket's buffer is empty, so at most one body
                        // is queued and the output follows the reader's pace. When the reader
                        // hangs up, bytesWritten stops arriving and m_sent stops growing.
                        if (socket->bytesToWrite() == 0 && m_sent < endlessBound) {
                            socket->write(body);
                            m_sent += body.size();
                        }
                    });
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(m_server.serverPort())); }
    qint64 sent() const { return m_sent; }

private:
    QTcpServer m_server;
    qint64 m_sent = 0;
};

} // namespace

// Components compare as numbers, not text: "1.10" beats "1.9" because 10 is more than 9. Missing
// trailing components count as zero, so "2.0" does not beat "2.0.0". With equal numbers a final
// release beats a pre-release, but "1.0 beta" is not newer than "1.0 alpha". An empty version on
// either side gives no update.
TEST(UpdateCheckerTest, ComparesVersions)
{
    struct Case
    {
        QString candidate;
        QString installed;
        bool newer;
    };
    // In "1..5" the empty piece has to be dropped: read as zero it would give 1.0.5, which is
    // below 1.4. The over-long number becomes 0.1, which is below 0.2.
    const QList<Case> cases = {
        {"1.10", "1.9", true},
        {"2.0", "2.0 beta 3", true},
        {"2.0", "2.0.0", false},
        {"2.0.1", "2.0", true},
        {"3.1 (845)", "3.1", false},
        {"2.0rc1", "2.0", false},
        {"1.0", "1.0b2", true},
        {"1.0b2", "1.0", false},
        {"1.0 beta", "1.0 alpha", false},
        {"", "1.0", false},
        {"1.0", "", false},
        {"1..5", "1.4", true},
        // Non-Western digits and a run too long for an integer read as 0.
        {QString::fromUtf8("\u0661.2"), "0.3", false},
        {"0.3", QString::fromUtf8("\u0661.2"), true},
        {"1234567890123456789012345.1", "0.2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.candidate + " / " + c.installed).toStdString());
        EXPECT_EQ(UpdateChecker::isNewer(c.candidate, c.installed), c.newer);
    }

    const UpdateChecker::VersionParts parts = UpdateChecker::versionParts("1.2.3-beta");
    EXPECT_EQ(parts.components, (QList<qint64>{1, 2, 3}));
    EXPECT_TRUE(parts.preRelease);
    // The digit after the b must not become a third component, or 2.0b1 would read as 2.0.1 and
    // outrank the final 2.0.
    EXPECT_EQ(UpdateChecker::versionParts("2.0b1").components, (QList<qint64>{2, 0}));
    EXPECT_FALSE(UpdateChecker::versionParts("10.4.2").preRelease);
}

// The given country comes first in lower case, then cn and us, with duplicates left out, so "US"
// gives two entries and "DE" three. The order matters to the store test, which matches the n-th
// request to the n-th entry.
TEST(UpdateCheckerTest, StoreCountries)
{
    EXPECT_EQ(UpdateChecker::storeCountries("US"), (QStringList{"us", "cn"}));
    EXPECT_EQ(UpdateChecker::storeCountries("DE"), (QStringList{"de", "cn", "us"}));
    EXPECT_EQ(UpdateChecker::storeCountries(""), (QStringList{"cn", "us"}));
    EXPECT_EQ(UpdateChecker::storeCountries("CN"), (QStringList{"cn", "us"}));
}

// A lookup moves on to the next country after an error status, an unreadable body, an empty list
// or a result without a version. It stops at the first version it can read, newer or not, which is
// why "same version" takes one request. If no country decides, error statuses throughout give
// failed, while the cases answered with status 200 give unsupported.
TEST(UpdateCheckerTest, StoreLookup)
{
    struct Case
    {
        const char *name;
        // The reply for the n-th country tried.
        std::function<UpdateTestServer::Reply(int country)> reply;
        Kind kind;
        std::optional<QString> link;
        int requests; // -1: one per country
    };
    // Only a whole-number trackId yields a link: 123456 ends up as id123456, while the string
    // "123" and the number 1.5 still give an update, but without a link.
    const QJsonObject plain{{"version", "2.0"}, {"trackId", 123456}};
    const QList<Case> cases = {
        {"empty results everywhere",
         [](int) {
             return UpdateTestServer::Reply{200, storeResults({})};
         },
         Kind::unsupported, std::nullopt, -1},
        {"error statuses everywhere",
         [](int) {
             return UpdateTestServer::Reply{404, storeResults({})};
         },
         Kind::failed, std::nullopt, -1},
        {"not JSON",
         [](int) {
             return UpdateTestServer::Reply{200, "<html>"};
         },
         Kind::unsupported, std::nullopt, -1},
        {"first country fails, second decides",
         [plain](int n) {
             return n == 0 ? UpdateTestServer::Reply{500, {}} : UpdateTestServer::Reply{200, storeResults({plain})};
         },
         Kind::update, QString("macappstore://apps.apple.com/app/id123456"), 2},
        {"trackId not an integer",
         [](int) {
             return UpdateTestServer::Reply{200, storeResults({QJsonObject{{"version", "2.0"}, {"trackId", "123"}}})};
         },
         Kind::update, std::nullopt, 1},
        {"fractional trackId",
         [](int) {
             return UpdateTestServer::Reply{200, storeResults({QJsonObject{{"version", "2.0"}, {"trackId", 1.5}}})};
         },
         Kind::update, std::nullopt, 1},
        {"same version",
         [](int) {
             return UpdateTestServer::Reply{200, storeResults({QJsonObject{{"version", "1.5"}}})};
         },
         Kind::upToDate, std::nullopt, 1},
        {"first result without version",
         [](int) {
             return UpdateTestServer::Reply{200, storeResults({QJsonObject{{"trackId", 1}}})};
         },
         Kind::unsupported, std::nullopt, -1},
    };
    // Taken from the checker because the list's length depends on the country.
    const int countries = UpdateChecker::storeCountries().size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // Listed at 1.0, updated on disk to 1.5 since.
        AppInfo app =
            makeApp(home, "Notes", {{"CFBundleIdentifier", "a&b c#d+e"}, {"CFBundleShortVersionString", "1.5"}}, true);
        // The version on disk has to win over this stale one. If 1.0 were compared, the "same
        // version" case would see 1.5 as newer and report an update.
        app.version = "1.0";
        // Starts again at 0 for each case and serves as the country index. The server's handler
        // holds it by reference, so it is declared first and outlives the server.
        int n = 0;
        UpdateTestServer server([&](const QString &, const QUrlQuery &) { return c.reply(n++); });
        ScopedEnv lookup("VESK_TEST_STORE_LOOKUP", server.address());

        const Outcome outcome = awaitResult(UpdateChecker::check(app));
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(server.queries().size(), c.requests < 0 ? countries : c.requests);
        const QStringList order = UpdateChecker::storeCountries();
        for (int i = 0; i < server.queries().size(); ++i) {
            const QUrlQuery &query = server.queries()[i];
            EXPECT_EQ(server.paths()[i], "/lookup");
            // The space, &, # and + need care inside an address, so the identifier comes back
            // whole only if the checker encodes it. A raw & would end the value at "a".
            EXPECT_EQ(query.queryItemValue("bundleId", QUrl::FullyDecoded), "a&b c#d+e");
            EXPECT_EQ(query.queryItemValue("country"), order[i]);
            EXPECT_EQ(query.queryItemValue("entity"), "macSoftware");
        }
        if (c.kind == Kind::update) {
            // Stops the test here on failure, because the lines below dereference the update.
            ASSERT_TRUE(outcome.update.has_value());
            EXPECT_EQ(outcome.update->latest, "2.0");
            // The update carries the version read from disk, not the 1.0 the app was listed with.
            EXPECT_EQ(outcome.update->app.version, "1.5");
            EXPECT_EQ(outcome.update->source, UpdateChecker::Update::Source::appStore);
            EXPECT_EQ(outcome.update->link.has_value(), c.link.has_value());
            // Both sides are tested so that a mismatch already reported above does not lead to
            // reading an empty optional.
            if (c.link && outcome.update->link) {
                EXPECT_EQ(outcome.update->link->toString(), *c.link);
            }
        }
    }
}

// A timeout ends one country's attempt, not the whole lookup: the next country is still tried,
// hence one connection per country. The 200 ms limit therefore adds up, to about 600 ms for three
// countries.
TEST(UpdateCheckerTest, StalledStoreFailsAfterTheTimeout)
{
    TempHome home;
    const AppInfo app = makeApp(
        home, "Slow", {{"CFBundleIdentifier", "com.example.slow"}, {"CFBundleShortVersionString", "1.0"}}, true);
    StalledServer server;
    ScopedEnv lookup("VESK_TEST_STORE_LOOKUP", server.address());
    ScopedEnv timeout("VESK_TEST_TRANSFER_TIMEOUT_MS", "200");
    EXPECT_EQ(awaitResult(UpdateChecker::check(app)).kind, Kind::failed);
    EXPECT_EQ(server.connections(), UpdateChecker::storeCountries().size());
}

// These apps have no store receipt, so the check goes by their SUFeedURL. The request count shows
// that an unusable address is turned down before anything is sent.
TEST(UpdateCheckerTest, FeedLookup)
{
    struct Case
    {
        const char *name;
        QString feedKey; // "%1": the server's address
        QByteArray feed;
        Kind kind;
        QString latest;
        int requests;
    };
    // Versions appear both as enclosure attributes and as child elements, and both forms must be
    // read. 3.1 is the highest but sits on the beta channel, so it is passed over. 3.0 and 3.0.0
    // compare as equal, and the one further down, 3.0.0, is reported.
    const QByteArray releases = R"(<rss><channel>
        <item><enclosure sparkle:version="300" sparkle:shortVersionString="3.0"/></item>
        <item><sparkle:version>310</sparkle:version><sparkle:shortVersionString>3.1</sparkle:shortVersionString>
              <sparkle:channel>beta</sparkle:channel></item>
        <item><enclosure sparkle:shortVersionString="2.9"/></item>
        <item><enclosure sparkle:shortVersionString="3.0.0" sparkle:version="301"/></item>
      </channel></rss>)";
    // Spaces and tabs around the address are tolerated, but a trailing newline makes it unusable.
    // A feed whose items are all ruled out, one as a pre-release and one by a minimum system
    // version of 99, gives failed rather than up to date.
    const QList<Case> cases = {
        {"newest eligible item, later wins a tie", " \t%1/feed.xml\t ", releases, Kind::update, "3.0.0", 1},
        {"nothing eligible", "%1/feed.xml",
         R"(<rss><channel><item><sparkle:version>9 beta</sparkle:version></item>
            <item><enclosure sparkle:version="9" sparkle:minimumSystemVersion="99"/></item></channel></rss>)",
         Kind::failed, "", 1},
        {"installed is current", "%1/feed.xml",
         R"(<rss><channel><item><sparkle:version>2.5</sparkle:version></item></channel></rss>)", Kind::upToDate, "", 1},
        {"file address is not read", "file:///etc/hostname", releases, Kind::unsupported, "", 0},
        {"not an address", "%1/feed.xml\n", releases, Kind::unsupported, "", 0},
        {"no feed key", "", releases, Kind::unsupported, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        UpdateTestServer server([&](const QString &, const QUrlQuery &) {
            return UpdateTestServer::Reply{200, c.feed};
        });
        QList<std::pair<QString, QString>> info{{"CFBundleIdentifier", "com.example.feed"},
                                                {"CFBundleShortVersionString", "2.5"}};
        // The empty case leaves the key out of the property list instead of writing an empty
        // string. The address is filled in here because it comes from the running server.
        if (!c.feedKey.isEmpty())
            info.append({"SUFeedURL", QString(c.feedKey).replace("%1", server.address())});
        const AppInfo app = makeApp(home, "Feed", info);
        const Outcome outcome = awaitResult(UpdateChecker::check(app));
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(server.paths().size(), c.requests);
        if (c.kind == Kind::update) {
            ASSERT_TRUE(outcome.update.has_value());
            EXPECT_EQ(outcome.update->latest, c.latest);
            EXPECT_EQ(outcome.update->source, UpdateChecker::Update::Source::sparkle);
            // Unlike a store update, one found in a feed carries no link.
            EXPECT_FALSE(outcome.update->link.has_value());
        }
    }
}

// The record is complete but makeApp is not called, so no bundle exists on disk. That alone must
// end the check before the store is asked.
TEST(UpdateCheckerTest, MissingBundleIsUnsupportedWithoutRequests)
{
    TempHome home;
    UpdateTestServer server([](const QString &, const QUrlQuery &) {
        return UpdateTestServer::Reply{200, storeResults({})};
    });
    ScopedEnv lookup("VESK_TEST_STORE_LOOKUP", server.address());
    AppInfo gone;
    gone.url = "/Applications/Gone.app";
    gone.bundleID = "com.example.gone";
    gone.version = "1.0";
    EXPECT_EQ(awaitResult(UpdateChecker::check(gone)).kind, Kind::unsupported);
    EXPECT_TRUE(server.paths().isEmpty());
    // Calls fetch directly, so the refusal of file addresses is tested there as well as through a
    // feed key.
    EXPECT_FALSE(awaitResult(UpdateChecker::fetch(QUrl("file:///etc/hostname"))).has_value());
}

// A server that sends more than any lookup answer or feed holds is cut off:
// its answer is not kept in memory and counts as no answer, also when it
// would never end. A small answer from the same kind of server arrives.
TEST(UpdateCheckerTest, AnOversizedAnswerGivesNothing)
{
    using Mode = BulkServer::Mode;
    const QByteArray huge(17 * 1024 * 1024, 'x');
    // The two modes cover different ways of noticing the size: from the header in advance, or only
    // by counting what has arrived.
    for (const Mode mode : {Mode::withLength, Mode::untilClosed}) {
        SCOPED_TRACE(mode == Mode::withLength ? "with Content-Length" : "until the connection closes");
        BulkServer big(huge, mode);
        EXPECT_FALSE(awaitResult(UpdateChecker::fetch(big.url())).has_value());
        // Shows that the refusal above comes from the size and not from the way of answering. In
        // untilClosed mode the closed connection is the only sign that the body is complete, so it
        // must not be taken for an error.
        BulkServer small("<rss/>", mode);
        EXPECT_EQ(awaitResult(UpdateChecker::fetch(small.url())), std::optional<QByteArray>("<rss/>"));
    }
    BulkServer endless(QByteArray(1024 * 1024, 'x'), Mode::endless);
    EXPECT_FALSE(awaitResult(UpdateChecker::fetch(endless.url())).has_value());
    // At the bound the server falls silent without closing, so an empty result alone could also
    // come from a timeout. A count below the bound shows that the reader stopped by itself.
    EXPECT_LT(endless.sent(), BulkServer::endlessBound);
}
