/*
 * Runs the feedback sheet and the sidebar button in a QML scene over a feedback centre that talks
 * to a loopback server, and works them through clicks, text and the draft model. makeCenter
 * installs the centre as the program's own before any QML is loaded; loadSheet then loads the
 * sheet and returns its draft. Sends and fetches end on the event loop, so the tests wait for the
 * draft or the centre before they look up items by object name. The last test saves pictures of
 * the sheet in English and Chinese.
 */
#include "product/FeedbackCenter.h"
#include "product/FeedbackSheetModel.h"

#include "FeedbackBackEnd.h"
#include "foundation/Defaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three records, of which two have a reply. The third has an unknown kind and an unreadable date,
// which the sheet must show without a QML warning. The same text serves as the stored copy and as
// the server's answer.
const QByteArray twoReplies =
    R"([{"id":"a","kind":"建议","content":"Let me pick the folders the junk scan skips.","created_at":"2025-03-04T05:06:07Z",
        "reply":"Good idea: it comes in the next build.","replied_at":"2025-03-05T09:00:00Z"},
       {"id":"b","kind":"问题","content":"The space map was empty once.","created_at":"2025-03-03T10:00:00Z",
        "reply":"Fixed, thank you!","replied_at":"2025-03-05T10:00:00Z"},
       {"id":"c","kind":"something else","content":"Love the mascot.","created_at":"not a date"}])";

// The feedback sheet and the sidebar button on a feedback centre that talks
// to a loopback HTTPS back end.
class FeedbackSheetTest : public FeedbackBackEnd
{
protected:
    void TearDown() override
    {
        // The fixture's centre is destroyed after TearDown, so the program-wide pointer to it is
        // cleared first.
        FeedbackCenter::install(nullptr);
        for (const char *key : {"feedbackIDs", "feedbackCache", "feedbackSeenReplies"})
            Defaults::shared().remove(QString::fromLatin1(key));
    }

    // The centre of the program, with `cached` as the local copy of earlier runs.
    FeedbackCenter &makeCenter(const QByteArray &cached = {})
    {
        // The identifiers, the stored copy and the server's answer are made to agree, so a fetch
        // changes nothing in the list. They are written before the centre is made because it takes
        // its first items from the defaults. Without a cached text all three stay as they are.
        if (!cached.isEmpty()) {
            Defaults::shared().setValue(QStringLiteral("feedbackIDs"), QStringList{"a", "b", "c"});
            Defaults::shared().setValue(QStringLiteral("feedbackCache"), cached);
            server->setBody(fetchPath, cached);
        }
        // A further call replaces the centre and destroys the one before, so views on the old
        // centre must be gone by then.
        center = std::make_unique<FeedbackCenter>(centerSettings());
        FeedbackCenter::install(center.get());
        return *center;
    }
    FeedbackSheetModel *loadSheet() { return loadSheet(harness); }
    static FeedbackSheetModel *loadSheet(ViewHarness &harness)
    {
        QQuickItem *sheet =
            harness.load(QStringLiteral("Vesk.Product"), QStringLiteral("FeedbackSheet"), {}, QSize(520, 560));
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // here and comes back as null, which the callers assert on.
        EXPECT_NE(sheet, nullptr) << harness.errors().toStdString();
        return sheet ? sheet->property("draft").value<FeedbackSheetModel *>() : nullptr;
    }
    QQuickItem *item(const char *name) { return SceneItems::named(harness.root(), QString::fromLatin1(name)); }
    void settleRequests()
    {
        // Waits for the centre to finish loading before the scene is settled, so that the items
        // follow the answer and not the state before it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !center->loading(); }, 60000));
        SceneItems::settle();
    }

    // Declared before the harness on purpose: members are destroyed in reverse order, so the QML
    // scene goes before the centre it is bound to.
    std::unique_ptr<FeedbackCenter> center;
    ViewHarness harness;
};

} // namespace

// The sidebar button opens the sheet as the root view does; the sheet shows
// the unread replies and the dot goes at once.
TEST_F(FeedbackSheetTest, UnreadRepliesOpenMyFeedbackAndTheDotGoes)
{
    FeedbackCenter &feedback = makeCenter(twoReplies);
    // Both replies count already from the stored copy, with no wait for the server.
    ASSERT_EQ(feedback.unreadReplies(), 2);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Window.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Loader follows FeedbackCenter.showSheet, and the sheet's dismissal sets it back to
    // false. The button and the sheet are thus joined only through the centre.
    file.write("import QtQuick\nimport QtQuick.Window\nimport Vesk.Product\n"
               "Window { width: 560; height: 620\n"
               "  SidebarFeedbackButton { objectName: \"button\"; compact: true }\n"
               "  Loader { objectName: \"sheetHost\"; y: 40; active: FeedbackCenter.showSheet\n"
               "    sourceComponent: FeedbackSheet { onDismiss: FeedbackCenter.showSheet = false } } }\n");
    // Closing writes out the buffered text before the QML engine reads the file.
    file.close();
    QQuickWindow *window = harness.loadWindow(QUrl::fromLocalFile(file.fileName()));
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    QQuickItem *button = item("button");
    ASSERT_NE(button, nullptr);
    // The dot exists as an item only while there are unread replies, so its presence is tested by
    // looking it up.
    EXPECT_NE(SceneItems::named(button, QStringLiteral("feedbackUnreadDot")), nullptr);

    SceneItems::click(window, *button);
    ASSERT_TRUE(feedback.showSheet());
    // The Loader has an item only while it is active, hence the check of showSheet() just before.
    QQuickItem *sheet = item("sheetHost")->property("item").value<QQuickItem *>();
    ASSERT_NE(sheet, nullptr);
    // Unread replies make the sheet start on tab 1, the list of replies; without them it starts on
    // tab 0, as the next test shows.
    EXPECT_EQ(sheet->property("draft").value<FeedbackSheetModel *>()->tab(), 1);
    EXPECT_EQ(feedback.unreadReplies(), 0);
    EXPECT_EQ(SceneItems::named(button, QStringLiteral("feedbackUnreadDot")), nullptr);
    settleRequests();
    // The fetch brought the same two replies again, and they stay seen because their times have
    // not changed.
    EXPECT_EQ(feedback.unreadReplies(), 0);
    SceneItems::click(window, harness.root(), QStringLiteral("feedbackClose"));
    EXPECT_FALSE(feedback.showSheet());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(FeedbackSheetTest, EditingSendingAndFailing)
{
    makeCenter();
    FeedbackSheetModel *draft = loadSheet();
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->tab(), 0);
    QQuickItem *editor = item("feedbackEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasActiveFocus());
    // With an empty note there is nothing to send, so the button is disabled.
    EXPECT_FALSE(item("feedbackSend")->isEnabled());

    // The cut is written back into the editor: of 3000 letters 2000 stay, and the counter shows
    // the shortened text.
    editor->setProperty("text", QStringLiteral("x").repeated(3000));
    SceneItems::settle();
    EXPECT_EQ(editor->property("text").toString().size(), 2000);
    EXPECT_EQ(item("feedbackCounter")->property("text").toString(), QStringLiteral("2000 / 2000"));

    editor->setProperty("text", QStringLiteral("The scan stops at 90%"));
    item("feedbackContact")->setProperty("text", QStringLiteral("me@example.org"));
    server->setBody(submitPath, "\"n1\"");
    SceneItems::click(harness.window(), harness.root(), QStringLiteral("feedbackSend"));
    // The click only starts the send, and sending() turns false when the answer is in. A click
    // that started nothing would pass this wait at once, which the check of sent() below would
    // catch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !draft->sending(); }, 60000));
    SceneItems::settle();
    EXPECT_TRUE(draft->sent());
    // Success clears the note but keeps the contact, so the next note can go out with the same
    // one.
    EXPECT_EQ(editor->property("text").toString(), QString());
    EXPECT_EQ(item("feedbackContact")->property("text").toString(), QStringLiteral("me@example.org"));
    EXPECT_EQ(item("feedbackNotice")->property("text").toString(),
              QStringLiteral("Got it, thank you! Replies will show up in My Feedback."));
    // Typing a new note ends the sent state, so the thanks do not stand beside text that has not
    // been sent.
    editor->setProperty("text", QStringLiteral("A"));
    EXPECT_FALSE(draft->sent());

    server->setResponse(submitPath, 500);
    editor->setProperty("text", QStringLiteral("Second note"));
    SceneItems::click(harness.window(), harness.root(), QStringLiteral("feedbackSend"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !draft->sending(); }, 60000));
    SceneItems::settle();
    EXPECT_EQ(item("feedbackNotice")->property("text").toString(),
              QStringLiteral("Couldn't send. Please try again later, or add WeChat pemmo-maker"));
    // After a failed send the note stays in the editor, ready for another try.
    EXPECT_EQ(editor->property("text").toString(), QStringLiteral("Second note"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The sheet's four faces in both languages: a new note, a failed send, no
// feedback yet, and the replies.
TEST_F(FeedbackSheetTest, Pictures)
{
    const QString folder = SceneItems::screensDir(QStringLiteral("feedback"));
    for (const char *language : {"en", "zh"}) {
        const QString lang = QString::fromLatin1(language);
        // The language is set before the centre and the sheet are made, so the whole scene is
        // built in it.
        Defaults::shared().setValue(QStringLiteral("language"), lang);
        // Each centre with an engine of its own, gone before the centre.
        {
            makeCenter();
            ViewHarness view;
            FeedbackSheetModel *draft = loadSheet(view);
            ASSERT_NE(draft, nullptr);
            draft->setKind(2);
            draft->setContent(lang == QLatin1String("en") ? QStringLiteral("The space map stays empty after a scan.")
                                                          : QStringLiteral("扫描之后空间地图一直是空的。"));
            SceneItems::savePicture(view.window(), folder, lang + QStringLiteral("-new"));

            server->setResponse(submitPath, 500);
            draft->send();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !draft->sending(); }, 60000));
            SceneItems::savePicture(view.window(), folder, lang + QStringLiteral("-error"));
            // The server lives as long as the test, so the failing status is taken back before the
            // next round.
            server->setResponse(submitPath, 200);

            // A failed send stores no identifier, so the list of replies is still empty here.
            draft->setTab(1);
            SceneItems::savePicture(view.window(), folder, lang + QStringLiteral("-empty"));
            EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
        }
        {
            makeCenter(twoReplies);
            ViewHarness view;
            ASSERT_NE(loadSheet(view), nullptr);
            // Waits for the fetch to end, so that the picture shows the settled list and not a
            // loading state.
            settleRequests();
            SceneItems::savePicture(view.window(), folder, lang + QStringLiteral("-replies"));
            EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
        }
        // TearDown would be too late for this: the next language begins with an empty list and
        // must not find the replies of this round.
        for (const char *key : {"feedbackIDs", "feedbackCache", "feedbackSeenReplies"})
            Defaults::shared().remove(QString::fromLatin1(key));
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}
