/*
 * Tests the clipboard panel at two levels: filtering and selection through direct model calls, and
 * the QML window shown over a history. The fixture fixes the settings, clock and pasteboard first,
 * and tests then build their own histories, so the settings are in place by the time a history is
 * constructed. Copies go in through copy(), which ticks the history after filling the pasteboard,
 * and the model or the panel shows the result. Window tests run in English and Chinese and close
 * the panel between passes, because togglePanel() flips whatever state it finds.
 */
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/FakePasteboard.h"
#include "support/LoopbackHttpServer.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "tools/ClipboardHistory.h"
#include "tools/ClipboardPanelModel.h"
#include "tools/FloatingPanelController.h"
#include "tools/ToolsSettings.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

ClipItem textItem(const QString &text, bool pinned = false)
{
    ClipItem item;
    item.text = text;
    item.digest = ClipItem::digestOf(text.toUtf8());
    item.pinned = pinned;
    return item;
}

// Names a picture file without creating one, which is enough for visibleItems(). It has no text,
// so a search can find it only by its title, "Image".
ClipItem imageItem()
{
    ClipItem item;
    item.kind = ClipItem::Kind::image;
    item.image = QStringLiteral("abc.png");
    item.digest = QStringLiteral("abc");
    return item;
}

QStringList titles(const QList<ClipItem> &items)
{
    QStringList list;
    for (const ClipItem &item : items)
        list << item.title();
    return list;
}

class ClipboardPanelTest : public ::testing::Test
{
protected:
    ClipboardPanelTest()
    {
        Clock::install(&clock);
        setLanguage("en");
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // Set directly, since no settings page takes part here; the limit and retention go back to
        // their defaults so that values left by another test cannot prune the copies.
        ToolsSettings::clipboardEnabled.set(true);
        ToolsSettings::clipboardLimit.reset();
        ToolsSettings::clipboardRetentionDays.reset();
        // Copies come from the text editor, which the desktop names.
        QFile entry(home.makeFile(QStringLiteral(".local/share/applications/org.gnome.TextEditor.desktop")));
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
        // This is the desktop file's name without its suffix. The two must match for AppRole to
        // give "Text Editor".
        target.application = QStringLiteral("org.gnome.TextEditor");
    }
    ~ClipboardPanelTest() override { Clock::install(nullptr); }

    static void setLanguage(const char *lang)
    {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
    }
    // Outside "Library", which would make the home a Mac-like one.
    QString folder() const { return home.filePath(QStringLiteral(".local/share/clipboard-test")); }

    // The time passes before the copy, so laterMs is the gap since the previous one. The wait at
    // the end keeps a test from reading the history while picture work is still pending.
    void copy(ClipboardHistory &history, const QMap<QString, QByteArray> &content, qint64 laterMs = 60'000)
    {
        clock.advance(laterMs);
        pasteboard.copy(content);
        history.tick();
        history.waitForImages();
    }
    void copyTexts(ClipboardHistory &history, const QStringList &texts)
    {
        for (const QString &text : texts)
            copy(history, {{platform::Pasteboard::plainText, text.toUtf8()}});
    }

    TempHome home{TempHome::LinuxLayout{}};
    ManualClock clock;
    FakePasteboard pasteboard;
    FakeScreenLockWatch lock;
    FakePasteTarget target;
};

} // namespace

TEST_F(ClipboardPanelTest, SearchIgnoresCaseMatchesTitlesAndTrimsOnlySpaces)
{
    // The pinned item stands third here but comes first in the expected results; the others keep
    // their given order.
    const QList<ClipItem> items{textItem("Report Q3"), imageItem(), textItem("xab\ny", true), textItem("ab"),
                                textItem("Meeting notes")};
    struct Case
    {
        const char *query;
        ClipboardPanelModel::Filter filter;
        QStringList shown;
    };
    // The two "ab" rows show the trimming. " ab\n" loses only its space, and the remaining "ab\n"
    // occurs in "xab\ny" but not in "ab". "  ab  " becomes "ab" and finds both. In the last row
    // "e" would also match the title "Image", but the text filter leaves it out.
    const Case cases[] = {
        {"", ClipboardPanelModel::all, {"xab\ny", "Report Q3", "Image", "ab", "Meeting notes"}},
        {"IMAGE", ClipboardPanelModel::all, {"Image"}},
        {"report", ClipboardPanelModel::all, {"Report Q3"}},
        {" ab\n", ClipboardPanelModel::all, {"xab\ny"}},
        {"  ab  ", ClipboardPanelModel::all, {"xab\ny", "ab"}},
        {"", ClipboardPanelModel::pinned, {"xab\ny"}},
        {"", ClipboardPanelModel::image, {"Image"}},
        {"e", ClipboardPanelModel::text, {"Report Q3", "Meeting notes"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titles(ClipboardPanelModel::visibleItems(items, QString::fromUtf8(c.query), c.filter)), c.shown)
            << c.query;
}

TEST_F(ClipboardPanelTest, KeysWrapPasteOnlyShownRowsAndDeletingKeepsASelection)
{
    ClipboardHistory history(folder());
    history.start();
    copyTexts(history, {"alpha", "beta", "gamma", "delta", "omega"});
    ClipboardPanelModel model(history);
    // Checks the model's signals and indexes through all the changes below; in Fatal mode an
    // inconsistency ends the program rather than failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 5);

    model.setIndex(4);
    model.move(1);
    EXPECT_EQ(model.index(), 0);
    model.move(-1);
    EXPECT_EQ(model.index(), 4);

    // Deletes the last row, so index 4 no longer exists and the selection moves to the new last
    // row, 3.
    model.deleteSelected();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.index(), 3);

    // Typing resets the selection; Ctrl+5 with three rows does nothing.
    model.setQuery(QStringLiteral("E"));
    EXPECT_EQ(model.index(), 0);
    // Newest copies come first, so the deleted row was "alpha". Of the four left, "omega", "delta"
    // and "beta" contain an e and "gamma" does not.
    ASSERT_EQ(model.rowCount(), 3);
    const QString before = QString::fromUtf8(pasteboard.data(platform::Pasteboard::plainText));
    // The argument counts from zero, so 4 means the fifth row, past the three shown. A paste would
    // have put another text on the pasteboard.
    model.pasteVisible(4);
    EXPECT_EQ(QString::fromUtf8(pasteboard.data(platform::Pasteboard::plainText)), before);

    ClipboardHistory emptyHistory(home.filePath(QStringLiteral("empty")));
    ClipboardPanelModel empty(emptyHistory);
    // With no rows there is nothing to wrap around to, and the index must stay 0.
    empty.move(1);
    EXPECT_EQ(empty.index(), 0);
}

TEST_F(ClipboardPanelTest, PanelShowsTheHistoryAndIsPictured)
{
    QmlWarnings warnings;
    ClipboardHistory history(folder());
    history.start();
    const QString report = home.makeFile(QStringLiteral("Documents/Quarterly report.pdf"), 10);
    const QString notes = home.makeFile(QStringLiteral("Documents/notes.md"), 10);
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0xf0, 0x9a, 0x4a));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    // Each gap passes before its own copy, so when the panel opens the copies are 64, 4, 3, 2 and
    // 0 minutes old, in the order made here.
    copy(history, {{platform::Pasteboard::plainText, "Remember to water the plants"}}, 3 * 86'400'000);
    // Pinned while it is the only item, so first() is sure to be this one.
    history.togglePin(history.items().first());
    copy(history, {{platform::Pasteboard::png, png}}, 3'600'000);
    // Two files in one copy make a single row, which is why five copies give a count of 5. A URI
    // list ends each line with CR LF, and toEncoded() turns the space in the report's name into
    // %20.
    copy(history, {{platform::Pasteboard::fileList, QUrl::fromLocalFile(report).toEncoded() + "\r\n"
                                                        + QUrl::fromLocalFile(notes).toEncoded() + "\r\n"}});
    copy(history, {{platform::Pasteboard::plainText, "https://example.com/release-notes"}});
    copy(history, {{platform::Pasteboard::plainText, "git rebase -i HEAD~3\nthen push the branch"}}, 120'000);

    const QString folderName = QStringLiteral("clipboard");
    for (const char *lang : {"en", "zh"}) {
        setLanguage(lang);
        history.togglePanel();
        QQuickWindow *window = history.panel().window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QQuickItem *rows = SceneItems::named(window->contentItem(), QStringLiteral("clipboardRows"));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->property("count").toInt(), 5);
        const QAbstractItemModel *rowsModel = history.panel().content();
        EXPECT_EQ(rowsModel->data(rowsModel->index(0, 0), ClipboardPanelModel::AppRole), QStringLiteral("Text Editor"));
        SceneItems::savePicture(window, SceneItems::screensDir(folderName),
                                QStringLiteral("panel-%1-mixed").arg(QString::fromLatin1(lang)));

        history.panel().content()->setQuery(QStringLiteral("RE"));
        SceneItems::savePicture(window, SceneItems::screensDir(folderName),
                                QStringLiteral("panel-%1-search").arg(QString::fromLatin1(lang)));
        // This query is still set when the panel closes. The next pass expects all five rows
        // again, so a reopened panel must not keep it.
        history.panel().content()->setQuery(QStringLiteral("nothing like this"));
        QQuickItem *empty = SceneItems::named(window->contentItem(), QStringLiteral("clipboardEmpty"));
        EXPECT_NE(empty, nullptr);
        history.togglePanel();
        EXPECT_FALSE(history.panel().isVisible());
    }

    // Uses a folder of its own and is never started, so none of the five copies above can show up
    // in it.
    ClipboardHistory emptyHistory(home.filePath(QStringLiteral("empty")));
    for (const char *lang : {"en", "zh"}) {
        setLanguage(lang);
        emptyHistory.togglePanel();
        QQuickWindow *window = emptyHistory.panel().window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        SceneItems::savePicture(window, SceneItems::screensDir(folderName),
                                QStringLiteral("panel-%1-empty").arg(QString::fromLatin1(lang)));
        emptyHistory.panel().close();
    }
    // The loop ends on Chinese, and the shared Defaults would carry that beyond this test.
    setLanguage("en");
}

// Copied markup (a snippet of a web page's source, say) is listed as it was
// copied, in both languages, and its <img> fetches nothing: the panel asked
// the address in the text for its picture and drew the rest as markup.
TEST_F(ClipboardPanelTest, CopiedMarkupShowsAsCopiedAndFetchesNothing)
{
    QmlWarnings warnings;
    LoopbackHttpServer server;
    ClipboardHistory history(folder());
    history.start();
    // The picture's address points at the local server, so any attempt to load it would show up in
    // requests().
    const QString copied = QStringLiteral("<b>Logo</b> <img src=\"%1/logo.png\">").arg(server.address());
    copyTexts(history, {copied});
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        history.togglePanel();
        QQuickWindow *window = history.panel().window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Finding the text unchanged is not enough, because a text item keeps its source in this
        // property even when it draws it as markup. The width check below tells the two apart:
        // drawn as markup, the tags would take no room.
        QQuickItem *title = SceneItems::find(
            window->contentItem(), [&](const QQuickItem &item) { return item.property("text").toString() == copied; });
        ASSERT_NE(title, nullptr);
        // As plain text the title is as wide as its characters (up to the row's width).
        const QFontMetricsF metrics(title->property("font").value<QFont>());
        EXPECT_NEAR(title->property("contentWidth").toReal(),
                    std::min<qreal>(metrics.horizontalAdvance(copied), title->width()), 2.0);
        // A pass waits the full two seconds in each language, as only a request ends the wait
        // early. The message is evaluated only on failure, when the list has a first element.
        EXPECT_FALSE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 2000))
            << server.requests().first().path.toStdString();
        history.togglePanel();
    }
    setLanguage("en");
}
