/*
 * Runs the update sheet, the feedback sheet and the busy state in a real main window, clicking its
 * items and then reading both the scene and the objects behind it. Each test gets a fresh server,
 * updater, feedback centre and window; the updater and the centre are installed program-wide
 * before the window opens and withdrawn after the test. A test steers what the program learns next
 * by replacing the body the server gives for a path. Answers arrive through the event loop, so a
 * step waits on the model's state before it checks the scene.
 */
#include "app/AppBusy.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/Defaults.h"
#include "product/FeedbackCenter.h"
#include "product/Updater.h"
#include "product/UpdaterSettings.h"
#include "support/FakeSystemStatus.h"
#include "support/LoopbackHttpServer.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pieces join into one JSON object: the first ends inside the open quote of the checksum, and
// the third closes it. The 64 characters between have the length of a SHA-256 in hex but match no
// real file, which is enough as long as no test downloads the build.
const QByteArray manifest = R"({"version":"2.5.0","build":"250","url":"/Pemmo-2.5.0.zip","sha256":")"
                            + QByteArray(64, 'c') + R"(","size":1000,"notes":"Faster scans"})";
const QByteArray submitPath = "/rest/v1/rpc/pemmo_submit_feedback";
const QByteArray fetchPath = "/rest/v1/rpc/pemmo_my_feedback";

// The main window with the program's updater and feedback centre talking to
// one loopback HTTPS server: the update server and the feedback back end.
class ProductFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
        defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        // With automatic download off, the check stops at the available phase, which the update
        // test expects, instead of going on to fetch the archive.
        UpdaterSettings::autoUpdateDownload.set(false);
        ASSERT_TRUE(certificates.isValid());
        // Trusted before the updater and the feedback centre exist, as both connect to this server
        // over HTTPS.
        certificates.trust();
        server = std::make_unique<LoopbackHttpServer>(certificates.server());
        server->setBody("/latest.json", manifest);
        // An empty list means no replies, so a test begins without the unread dot.
        server->setBody(fetchPath, "[]");

        Updater::Options options;
        options.downloadRoot = home.filePath(QStringLiteral("Updates"));
        // The running program poses as 2.4.0, build 240, so the manifest's 2.5.0, build 250,
        // counts as newer.
        options.bundleInfo = {{QStringLiteral("CFBundleVersion"), QStringLiteral("240")},
                              {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.0")},
                              {QStringLiteral("VeskUpdateURL"), server->address() + QStringLiteral("/latest.json")}};
        updater = std::make_unique<Updater>(std::move(options));
        // Hands over a plain pointer while the fixture keeps ownership, which is why TearDown has
        // to withdraw it before the members are destroyed.
        Updater::install(updater.get());
        FeedbackCenter::Settings settings;
        settings.address = server->address();
        settings.key = "sb_publishable_test";
        settings.machineRoot = home.path();
        feedback = std::make_unique<FeedbackCenter>(settings);
        FeedbackCenter::install(feedback.get());
        // Opened last, so that its views find the updater and the feedback centre already
        // installed.
        window = openMainWindow(engine);
        ASSERT_NE(window, nullptr);
    }
    // Runs while the engine and the window still exist, so the warnings checked are those gathered
    // up to the end of the test body.
    void TearDown() override
    {
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
        // The updater and the feedback centre end with the test: a later test's
        // window must not find them installed.
        Updater::install(nullptr);
        FeedbackCenter::install(nullptr);
        Defaults &defaults = Defaults::shared();
        for (const char *key : {"language", "reducedEffects", "autoUpdateDownload", "updateLastChecked", "feedbackIDs",
                                "feedbackCache", "feedbackSeenReplies"})
            defaults.remove(QString::fromLatin1(key));
    }
    // Searches anew on each call and gives null when there is no such item; the tests use that
    // null to show that the unread dot is absent.
    QQuickItem *item(const char *name) const
    {
        return SceneItems::named(window->contentItem(), QString::fromLatin1(name));
    }

    // The order of the members matters, as they are destroyed from the last to the first: the
    // engine goes before the feedback centre and the updater its views use, those go before the
    // server they talk to, and the temporary home goes last.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    TestCertificates certificates;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<FeedbackCenter> feedback;
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace

TEST_F(ProductFlowTest, SidebarButtonChecksAndTheSheetOffersTheBuild)
{
    QQuickItem *button = item("sidebarUpdateButton");
    ASSERT_NE(button, nullptr);
    SceneItems::click(window, *button);
    // Waits for the check to end with whatever outcome, so a failed check shows up below as a
    // wrong phase and not as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->phase() != Updater::Phase::checking; }, 60000));
    SceneItems::settle();
    EXPECT_EQ(updater->phase(), Updater::Phase::available);
    EXPECT_TRUE(updater->prompt());
    QQuickItem *overlay = window->contentItem();
    QQuickItem *title = SceneItems::findItem(overlay, QStringLiteral("updateTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Pemmo 2.5.0 is available"));
    QQuickItem *primary = SceneItems::findItem(overlay, QStringLiteral("updatePrimary"));
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->property("text").toString(), QStringLiteral("Download Update"));
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("update")), QStringLiteral("in-window"));
    // The sidebar button takes its label from a model object, so the offer has to show there too,
    // and not only in the sheet.
    EXPECT_EQ(button->property("model").value<QObject *>()->property("title").toString(),
              QStringLiteral("Update 2.5.0"));
    // Putting the update off closes the prompt; the picture after it shows the sidebar with the
    // sheet gone.
    SceneItems::click(window, overlay, QStringLiteral("updateLater"));
    EXPECT_FALSE(updater->prompt());
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("sidebar")), QStringLiteral("in-window"));
}

// The feedback sheet takes the keyboard when it opens: what is typed goes to
// its editor, not to the sidebar behind it, and Escape closes it and gives the
// keyboard back to the sidebar.
TEST_F(ProductFlowTest, TheFeedbackSheetTakesTheKeyboardAndEscapeClosesIt)
{
    // An item has active focus only in an active window, so the focus checks below depend on this
    // request.
    window->requestActivate();
    QQuickItem *list = item("sidebarList");
    ASSERT_NE(list, nullptr);
    // Makes sure the sidebar holds the keyboard first; the last check, that it gets it back, would
    // prove little otherwise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasActiveFocus(); }, 5000));
    SceneItems::click(window, window->contentItem(), QStringLiteral("sidebarFeedbackButton"));
    ASSERT_TRUE(feedback->showSheet());
    SceneItems::settle();
    QQuickItem *editor = SceneItems::named(window->contentItem(), QStringLiteral("feedbackEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->hasActiveFocus(); }, 5000));
    // Sent to the window and not to the editor, so the letters land wherever the focus really is.
    QTest::keyClick(window, 'h');
    QTest::keyClick(window, 'i');
    SceneItems::settle();
    EXPECT_EQ(editor->property("text").toString(), QStringLiteral("hi"));
    QTest::keyClick(window, Qt::Key_Escape);
    SceneItems::settle();
    EXPECT_FALSE(feedback->showSheet());
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasActiveFocus(); }, 5000));
}

TEST_F(ProductFlowTest, AReplyShowsTheDotUntilItIsRead)
{
    SceneItems::click(window, window->contentItem(), QStringLiteral("sidebarFeedbackButton"));
    ASSERT_TRUE(feedback->showSheet());
    SceneItems::settle();
    QQuickItem *overlay = window->contentItem();
    QQuickItem *editor = SceneItems::named(overlay, QStringLiteral("feedbackEditor"));
    ASSERT_NE(editor, nullptr);
    // Sets the text directly, since typing is covered by the keyboard test.
    editor->setProperty("text", QStringLiteral("Please add a dark sidebar"));
    // The server answers with a JSON string, the id of the new message. It has to be in place
    // before the click on send.
    server->setBody(submitPath, "\"f1\"");
    SceneItems::click(window, overlay, QStringLiteral("feedbackSend"));
    // Waits for the stored id and also for the end of loading, so that no request is still under
    // way when the server's answer changes below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FeedbackCenter::storedIDs() == QStringList{"f1"} && !feedback->loading(); }, 60000));
    SceneItems::click(window, overlay, QStringLiteral("feedbackClose"));
    EXPECT_FALSE(feedback->showSheet());
    EXPECT_EQ(item("feedbackUnreadDot"), nullptr);

    // The reply carries the id stored above, which links it to the message just sent. It is
    // fetched while the sheet is closed, so it stays unread: the count goes to 1 and the dot
    // appears.
    server->setBody(fetchPath, R"([{"id":"f1","content":"Please add a dark sidebar","reply":"Coming in 2.6!",
                                    "replied_at":"2026-01-02T03:04:05Z"}])");
    feedback->refresh(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feedback->unreadReplies() == 1; }, 60000));
    SceneItems::settle();
    EXPECT_NE(item("feedbackUnreadDot"), nullptr);

    // Opening the sheet is what marks the reply as read, taking the count from 1 to 0 and removing
    // the dot.
    SceneItems::click(window, window->contentItem(), QStringLiteral("sidebarFeedbackButton"));
    SceneItems::settle();
    EXPECT_EQ(feedback->unreadReplies(), 0);
    EXPECT_EQ(item("feedbackUnreadDot"), nullptr);
    EXPECT_NE(SceneItems::findItem(overlay, QStringLiteral("Coming in 2.6!")), nullptr);
    // Made anew at this second opening, with the window's corner.
    const QQuickItem *sheet = SceneItems::findItem(overlay, QStringLiteral("feedbackSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->property("radius").toReal(), 18.0);
    SceneItems::click(window, overlay, QStringLiteral("feedbackClose"));
    // Lets a load still in progress end before TearDown withdraws the feedback centre and the
    // server goes away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feedback->loading(); }, 60000));
}

// A junk scan holds the restart back until it ends.
TEST_F(ProductFlowTest, JunkScanCountsAsBusy)
{
    home.makeFile(QStringLiteral("Library/Caches/com.example.app/cache.db"), 4096);
    JunkModel *junk = CleaningPages::shared().junk();
    ASSERT_NE(junk, nullptr);
    // Shows that nothing else counts as busy, so the change below comes from the scan alone.
    EXPECT_FALSE(AppBusy::any());
    QFuture<void> scan = junk->startScanFuture();
    // Checked with no wait in between: the model must count as scanning as soon as the call
    // returns, or a restart could slip in before the work begins.
    EXPECT_TRUE(junk->scanning());
    EXPECT_TRUE(AppBusy::any());
    // Waits by running the event loop, through which the model can learn of the end; blocking on
    // the future would hold this thread up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !junk->scanning(); }, 120000));
    EXPECT_FALSE(AppBusy::any());
}
