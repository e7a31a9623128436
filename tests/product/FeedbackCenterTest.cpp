/*
 * Drives the feedback centre through sending, fetching and restarting against a loopback HTTPS
 * server, and checks both what the server receives and what the centre keeps. A test sets the
 * server's answer for a path, calls send or refresh, which run the event loop until the centre
 * calls back, and then reads the requests, the items and the stored defaults. Identifiers, cached
 * records and seen replies live in the shared defaults, so they outlive a centre and are removed
 * after each fixture test. The last test checks decoding and dates without a server.
 */
#include "product/FeedbackCenter.h"

#include "FeedbackBackEnd.h"
#include "foundation/AppVersion.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/Telemetry.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The feedback centre against a loopback HTTPS back end with a throwaway
// authority this program trusts.
class FeedbackCenterTest : public FeedbackBackEnd
{
protected:
    // The defaults are shared by the whole process, so what a test stored is removed here, or the
    // next centre would start with its identifiers and records. The language is not in the list
    // because SetUp writes it anew.
    void TearDown() override
    {
        for (const char *key : {"feedbackIDs", "feedbackCache", "feedbackSeenReplies", "networkFeatures"})
            Defaults::shared().remove(QString::fromLatin1(key));
    }

    // A null address means the fixture's own server; an empty one that is not null is passed on as
    // it is. A second centre made in the same test reads the same defaults, which is how a restart
    // is played.
    std::unique_ptr<FeedbackCenter> makeCenter(const QString &address = {})
    {
        return std::make_unique<FeedbackCenter>(centerSettings(address));
    }
    // A send run to its end.
    std::optional<FeedbackError> send(FeedbackCenter &center, const QString &content, const QString &contact = {})
    {
        // A separate flag is needed because an empty outcome means success and so cannot also mean
        // "still running".
        bool finished = false;
        std::optional<FeedbackError> outcome;
        center.submit(FeedbackKind::bug, content, contact, [&](std::optional<FeedbackError> error) {
            outcome = error;
            finished = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60000));
        return outcome;
    }
    void refresh(FeedbackCenter &center, bool force = true)
    {
        // The callback carries no result and also comes after a failed fetch, so callers look at
        // loadFailed() to tell the two apart.
        bool finished = false;
        center.refresh(force, [&] { finished = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60000));
    }
    QJsonObject body(int request) const
    {
        // Requests are counted from 0 in the order of arrival, and the index must exist. A body
        // that is no JSON object reads as an empty object, so missing fields show up as empty
        // values.
        return QJsonDocument::fromJson(server->requests().at(request).body).object();
    }
    QList<QByteArray> paths() const
    {
        QList<QByteArray> paths;
        for (const LoopbackHttpServer::Request &request : server->requests())
            paths << request.path;
        return paths;
    }
};

} // namespace

TEST_F(FeedbackCenterTest, SubmitSendsTheRecordKeepsItsIdAndFetches)
{
    // Installed before the centre sends, so that the event of the send is caught. It is a local
    // object behind a program-wide pointer, so it is uninstalled again before the test ends; its
    // queue can still be read directly.
    Telemetry telemetry({true, QString(), {}, QStringLiteral("2.4.0"), QStringLiteral("240")});
    Telemetry::install(&telemetry);
    // The machine the device line describes: no user, host or serial in it.
    const auto write = [&](const char *path, const QByteArray &text) {
        // An ASSERT inside a lambda leaves only the lambda, not the test.
        QFile file(home.makeFile(QString::fromLatin1(path)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // These files lie under the temporary home, which centerSettings passes as the machine root,
    // so the device line does not depend on the computer running the test. They are written before
    // the centre is made.
    write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    write("sys/class/dmi/id/product_name", "21CB0011GE\n");
    write("sys/class/dmi/id/product_serial", "PF3XXXXX\n");
    write("proc/cpuinfo", "processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7-1260P\n");
    auto center = makeCenter();
    server->setBody(submitPath, "a1b2\n"); // bare text, not JSON
    EXPECT_EQ(send(*center, QStringLiteral("  The scan stops at 90%  \n"), QStringLiteral(" me@example.org ")),
              std::nullopt);
    Telemetry::install(nullptr);

    // One send makes two requests: the fetch follows the submission by itself and has arrived by
    // the time send returns.
    ASSERT_EQ(paths(), (QList<QByteArray>{submitPath, fetchPath}));
    const LoopbackHttpServer::Request &request = server->requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.headers.value("apikey"), QByteArray("sb_publishable_test"));
    EXPECT_EQ(request.headers.value("content-type"), QByteArray("application/json"));
    const QJsonObject sent = body(0);
    // The kind travels as this fixed word even though the language is English here, so the wire
    // value does not follow the language of the interface.
    EXPECT_EQ(sent.value("p_kind").toString(), QStringLiteral("问题"));
    EXPECT_EQ(sent.value("p_content").toString(), QStringLiteral("The scan stops at 90%"));
    EXPECT_EQ(sent.value("p_contact").toString(), QStringLiteral("me@example.org"));
    EXPECT_EQ(sent.value("p_page").toString(), QStringLiteral("app"));
    EXPECT_TRUE(sent.value("p_ua").toString().startsWith(QStringLiteral("Pemmo ")))
        << sent.value("p_ua").toString().toStdString();
    // The answer was "a1b2" with a line break; the identifier is trimmed before it is stored and
    // asked for.
    EXPECT_EQ(body(1).value("p_ids").toArray(), QJsonArray{QStringLiteral("a1b2")});

    EXPECT_EQ(FeedbackCenter::storedIDs(), QStringList{QStringLiteral("a1b2")});
    // The back end did not list it yet: the local record stays.
    ASSERT_EQ(center->items().size(), 1);
    EXPECT_EQ(center->items().first().content, QStringLiteral("The scan stops at 90%"));
    EXPECT_EQ(center->items().first().kind, QStringLiteral("问题"));
    EXPECT_TRUE(FeedbackItem::parseDate(center->items().first().created_at).has_value());
    // Runs what is still posted to the event loop before the telemetry queue is read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(telemetry.queuedEvents().isEmpty());
    EXPECT_EQ(telemetry.queuedEvents().last().name, QStringLiteral("feedback_submit"));
    EXPECT_EQ(telemetry.queuedEvents().last().props.value("kind"), QStringLiteral("问题"));
}

TEST_F(FeedbackCenterTest, TwentyNewestIdentifiersAreKept)
{
    auto center = makeCenter();
    for (int n = 1; n <= 25; ++n) {
        // The identifier comes as a JSON string here and as bare text in the test above; both
        // forms are accepted.
        server->setBody(submitPath, QByteArray("\"id-") + QByteArray::number(n) + '"');
        ASSERT_EQ(send(*center, QStringLiteral("note %1").arg(n)), std::nullopt);
    }
    const QStringList ids = FeedbackCenter::storedIDs();
    ASSERT_EQ(ids.size(), 20);
    // The newest identifier stands first. Of 25 sends the last 20 stay, id-25 down to id-6, and
    // id-1 to id-5 fall off the end.
    EXPECT_EQ(ids.first(), QStringLiteral("id-25"));
    EXPECT_EQ(ids.last(), QStringLiteral("id-6"));
    // The last request is the fetch after the 25th send, and it asks for the kept identifiers
    // only.
    EXPECT_EQ(body(int(server->requests().size()) - 1).value("p_ids").toArray().size(), 20);
}

TEST_F(FeedbackCenterTest, ContentIsTrimmedAndCutInUserPerceivedCharacters)
{
    auto center = makeCenter();
    // Text of nothing but white space is empty after trimming and is refused before a request is
    // made.
    EXPECT_EQ(send(*center, QStringLiteral(" \n\t ")), FeedbackError::empty());
    EXPECT_TRUE(server->requests().isEmpty());

    server->setBody(submitPath, "\"x\"");
    // A family emoji is one character of several code points.
    const QString family = QStringLiteral("👨‍👩‍👧");
    // 1000 families and 1500 single characters make 2500 perceived characters, and the limit of
    // 2000 keeps all the families and 1000 of the rest. One family takes 8 UTF-16 units, so the
    // text kept is 9000 units long; a cut by QString::size() would end among the families.
    const QString text = QString(family).repeated(1000) + QStringLiteral("汉").repeated(1500);
    ASSERT_EQ(send(*center, text, QStringLiteral("c").repeated(250)), std::nullopt);
    const QString sent = body(0).value("p_content").toString();
    EXPECT_EQ(FeedbackCenter::characterCount(sent), 2000);
    EXPECT_EQ(sent, QString(family).repeated(1000) + QStringLiteral("汉").repeated(1000));
    // The contact has a limit of its own, 200 characters. The letters are plain ASCII, so size()
    // counts them rightly.
    EXPECT_EQ(body(0).value("p_contact").toString().size(), 200);
}

TEST_F(FeedbackCenterTest, RefreshMergesKeepsOmittedRecordsAndTracksReplies)
{
    // The stored order differs from the order of the answer, to show which one the list follows:
    // "b" comes first though the answer begins with "a". "zz" is dropped because it is not among
    // these identifiers, and "c" has no copy yet, so two items remain.
    Defaults::shared().setValue(QStringLiteral("feedbackIDs"), QStringList{"b", "a", "c"});
    auto center = makeCenter();
    server->setBody(fetchPath,
                    R"([{"id":"a","content":"old","reply":"Fixed in 2.5","replied_at":"2025-03-04 05:06:07.123+00:00"},
                                   {"id":"b","content":"new","reply":"   "},{"id":"zz","content":"not ours"}])");
    refresh(*center);
    ASSERT_EQ(center->items().size(), 2);
    EXPECT_EQ(center->items()[0].id, QStringLiteral("b"));
    EXPECT_EQ(center->unreadReplies(), 1); // a blank reply is none
    center->markRepliesSeen();
    EXPECT_EQ(center->unreadReplies(), 0);
    // A seen reply is remembered as the identifier and the reply time joined by a bar, so a later
    // time makes a new key.
    EXPECT_EQ(Defaults::shared().stringArray(QStringLiteral("feedbackSeenReplies")),
              QStringList{QStringLiteral("a|2025-03-04 05:06:07.123+00:00")});

    // 500: the list stays, the failure shows until a refresh succeeds.
    server->setResponse(fetchPath, 500);
    refresh(*center);
    EXPECT_TRUE(center->loadFailed());
    EXPECT_EQ(center->items().size(), 2);
    server->setResponse(fetchPath, 200);
    // "a" is left out now and keeps its last copy; its reply was edited.
    server->setBody(fetchPath,
                    R"([{"id":"b","content":"new"},{"id":"c","reply":"Thanks!","replied_at":"2025-03-05T01:00:00Z"}])");
    refresh(*center);
    EXPECT_FALSE(center->loadFailed());
    // The order is still b, a, c: "a" comes from the copy kept earlier and "c" from this answer.
    ASSERT_EQ(center->items().size(), 3);
    EXPECT_EQ(center->items()[1].id, QStringLiteral("a"));
    EXPECT_EQ(center->items()[1].reply, QStringLiteral("Fixed in 2.5"));
    // Only "c" counts, as the key of the reply to "a" was marked seen above.
    EXPECT_EQ(center->unreadReplies(), 1);

    // A new reply time makes an old reply unread again.
    server->setBody(fetchPath, R"([{"id":"a","reply":"Fixed in 2.5.1","replied_at":"2025-03-06T01:00:00Z"}])");
    // Marks the reply to "c" as seen first, so that the one unread reply after the refresh can
    // only be the newer one to "a".
    center->markRepliesSeen();
    refresh(*center);
    EXPECT_EQ(center->unreadReplies(), 1);

    // An answer far larger than any list of this installation's records is
    // refused like a failed one, before it fills the memory.
    const QList<FeedbackItem> before = center->items();
    // The answer is valid JSON with 5 << 20, that is 5242880, bytes of content, so its size alone
    // is the reason to refuse it.
    server->setBody(fetchPath, R"([{"id":"a","content":")" + QByteArray(5 << 20, 'x') + R"("}])");
    refresh(*center);
    EXPECT_TRUE(center->loadFailed());
    EXPECT_EQ(center->items(), before);
    server->setBody(fetchPath, R"([{"id":"a","reply":"Fixed in 2.5.1","replied_at":"2025-03-06T01:00:00Z"}])");
    refresh(*center);

    // The local copy is what a new start shows.
    auto restarted = makeCenter();
    // The new centre has fetched nothing at this point, so its items come from the stored copy,
    // and whole records are compared.
    EXPECT_EQ(restarted->items(), center->items());
}

TEST_F(FeedbackCenterTest, NetworkSwitchAndMissingAddressSendNothing)
{
    // With an identifier stored there is something to fetch, so the silence that follows is due to
    // the switch.
    Defaults::shared().setValue(QStringLiteral("feedbackIDs"), QStringList{"a"});
    CoreSettings::networkFeatures.set(false);
    auto center = makeCenter();
    // A refresh that is not forced stops at the switch, while a forced one goes out in spite of
    // it. The callback comes in both cases, or the helper would run into its time limit.
    refresh(*center, false);
    EXPECT_TRUE(server->requests().isEmpty());
    refresh(*center, true);
    EXPECT_EQ(paths(), QList<QByteArray>{fetchPath});

    // The first address is empty but not null, so centerSettings does not put the server's address
    // in its place. The second is plain HTTP, and sending to it ends in the same network error.
    for (const QString &address : {QString(""), QStringLiteral("http://127.0.0.1:9")}) {
        auto unset = makeCenter(address);
        const std::optional<FeedbackError> error = send(*unset, QStringLiteral("hello"));
        EXPECT_EQ(error, FeedbackError::network());
        EXPECT_EQ(error->description(unset->contactHandle()),
                  QStringLiteral("Couldn't send. Please try again later, or add WeChat pemmo-maker"));
    }
    // Still the one forced fetch from above: neither send reached this server.
    EXPECT_EQ(server->requests().size(), 1);

    // The build names no contact: the text ends with the advice, not with
    // an invitation to add no one.
    struct Case
    {
        const char *language;
        const char *text;
    };
    const Case cases[] = {
        {"en", "Couldn't send. Please try again later"},
        {"zh", "没发出去，稍后再试"},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        // The text is looked up when description() is called, so a change of language shows at
        // once. Network and server errors share the same wording.
        EXPECT_EQ(FeedbackError::network().description(QString()), QString::fromUtf8(c.text));
        EXPECT_EQ(FeedbackError::server(500).description(QString()), QString::fromUtf8(c.text));
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

// The back end stored the record but its answer holds no readable
// identifier: the send still counts as done, and nothing is remembered.
TEST_F(FeedbackCenterTest, UnreadableIdentifierOnSuccessIsStillSent)
{
    auto center = makeCenter();
    // The byte 0xff never occurs in UTF-8, so no text can be read from this answer.
    server->setBody(submitPath, QByteArray("\xff\xfe", 2));
    EXPECT_EQ(send(*center, QStringLiteral("hello")), std::nullopt);
    EXPECT_TRUE(FeedbackCenter::storedIDs().isEmpty());
    EXPECT_TRUE(center->items().isEmpty());

    server->setResponse(submitPath, 503);
    // A refusal by the server keeps its HTTP status in the error, unlike the network error of a
    // send without a usable address.
    EXPECT_EQ(send(*center, QStringLiteral("hello")), FeedbackError::server(503));
}

TEST(FeedbackItemTest, DecodingAndTimestamps)
{
    // One field of the wrong type, here a number as identifier or as reply, refuses the whole
    // list. A null field counts as absent and unknown fields are ignored, so the record below
    // turns back into its identifier alone.
    EXPECT_FALSE(FeedbackItem::decodeList(R"([{"id":1}])"));
    EXPECT_FALSE(FeedbackItem::decodeList(R"([{"id":"a","reply":3}])"));
    const auto items = FeedbackItem::decodeList(R"([{"id":"a","reply":null,"extra":true}])");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->first().toJson(), (QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}}));
    const std::optional<QDateTime> date = FeedbackItem::parseDate(QStringLiteral("2025-03-04 05:06:07.123456+00:00"));
    ASSERT_TRUE(date);
    // The space between date and time is accepted, and the fraction .123456 is dropped: the
    // expected time has no milliseconds.
    EXPECT_EQ(date->toUTC(), QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
    // A timestamp needs a date, a time and an offset; the last of these lacks only the offset.
    for (const char *bad : {"", "yesterday", "2025-03-04", "2025-03-04T05:06:07"})
        EXPECT_FALSE(FeedbackItem::parseDate(QString::fromLatin1(bad))) << bad;
    FeedbackItem item{QStringLiteral("a"), {}, {}, {}, QStringLiteral("ok"), {}};
    // Without a reply time the text of the reply takes its place in the key.
    EXPECT_EQ(item.replyKey(), QStringLiteral("a|ok"));
}
