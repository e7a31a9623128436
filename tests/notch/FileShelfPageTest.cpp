/*
 * Exercises the shelf page together with the shelf it reads from. The fixture drops three real
 * files through the controller, so the shelf starts with three entries in the order of `urls`, and
 * tests address them by position through `idOf()`. What the page does is then read back from the
 * clipboard, the reveal handler, the action host or the shelf. Several tests delete an original on
 * disk first, because an entry outlives its file.
 */
#include "notch/FileShelfPage.h"

#include "FakeActionHost.h"
#include "foundation/CoreSettings.h"
#include "notch/FileShelf.h"
#include "notch/NotchController.h"
#include "notch/ShelfDragSource.h"
#include "platform/desktop/FileViewer.h"
#include "support/TempHome.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

class FileShelfPageTest : public ::testing::Test
{
protected:
    FileShelfPageTest()
    {
        // The language comes first because the notices are compared as English text.
        CoreSettings::language.set(QStringLiteral("en"));
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            urls << QUrl::fromLocalFile(home.makeFile(QString::fromLatin1(name)));
        NotchController::acceptShelfDrop(urls, shelf);
        // The drop left its own notice; clearing it lets a test expect an empty one.
        shelf.setNotice(std::nullopt);
        platform::setRevealHandler([this](const QString &path) { revealed << path; });
    }
    // The handler captures this fixture, so it must be replaced before the fixture goes away.
    ~FileShelfPageTest() override { platform::setRevealHandler({}); }

    QString idOf(int index) const { return shelf.entries().at(index).id.toString(QUuid::WithoutBraces); }

    // `page` is built on `shelf`, so `shelf` has to stay declared before it.
    TempHome home;
    FileShelf shelf;
    FileShelfPage page{shelf};
    QList<QUrl> urls;
    QStringList revealed;
};

TEST_F(FileShelfPageTest, ADragStartsOnlyAfterMovingMoreThanFourPoints)
{
    struct Case
    {
        QPointF to;
        bool starts;
    };
    // The straight-line distance counts: (2.8, 2.8) is about 3.96 points and stays a click, (3, 3)
    // is about 4.24 and starts a drag. Exactly 4 does not start one.
    for (const Case &c : {Case{{0, 0}, false}, Case{{4, 0}, false}, Case{{2.8, 2.8}, false}, Case{{0, 4.1}, true},
                          Case{{3, 3}, true}}) {
        EXPECT_EQ(ShelfDragSource::startsDrag({10, 10}, QPointF(10, 10) + c.to), c.starts) << c.to.x() << c.to.y();
    }
}

TEST_F(FileShelfPageTest, DragAllLeavesOutMissingOriginals)
{
    QFile::remove(urls.at(1).toLocalFile());
    EXPECT_EQ(ShelfDragSource::draggable(page.allUrls()), (QList<QUrl>{urls.at(0), urls.at(2)}));
    EXPECT_TRUE(ShelfDragSource::draggable({urls.at(1), QUrl(QStringLiteral("https://example.com/a"))}).isEmpty());
    // The row says so, each time the rows are read.
    const QVariantList rows = page.rows();
    EXPECT_TRUE(rows.at(0).toMap().value(QStringLiteral("exists")).toBool());
    EXPECT_FALSE(rows.at(1).toMap().value(QStringLiteral("exists")).toBool());
}

TEST_F(FileShelfPageTest, CopyPathPutsThePlainPathOnTheClipboard)
{
    // Copying needs only the stored address, so it works with the original deleted.
    QFile::remove(urls.at(0).toLocalFile());
    page.copyPath(idOf(0));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), urls.at(0).toLocalFile());
    EXPECT_FALSE(data->text().startsWith(QStringLiteral("file:")));
    EXPECT_EQ(page.notice(), QStringLiteral("Path copied"));
}

TEST_F(FileShelfPageTest, RevealShowsExistingOriginalsAndKeepsMissingOnes)
{
    page.revealInFinder(idOf(0));
    EXPECT_EQ(revealed, QStringList{urls.at(0).toLocalFile()});
    EXPECT_EQ(page.notice(), QString());

    QFile::remove(urls.at(2).toLocalFile());
    page.revealInFinder(idOf(2));
    // Still the one path from the first call: the handler is not reached for a missing file.
    EXPECT_EQ(revealed.size(), 1);
    EXPECT_EQ(page.notice(), QStringLiteral("Original moved or unavailable; add it again"));
    EXPECT_EQ(shelf.count(), 3);
}

TEST_F(FileShelfPageTest, RemovingAReferenceKeepsTheOriginal)
{
    // Leaves "Path copied" as the notice, so the empty notice below shows that the removal dropped
    // it.
    page.copyPath(idOf(1));
    page.removeReference(idOf(1));
    EXPECT_EQ(page.count(), 2);
    EXPECT_EQ(page.notice(), QString());
    EXPECT_TRUE(QFile::exists(urls.at(1).toLocalFile()));
    page.clear();
    EXPECT_EQ(page.count(), 0);
    EXPECT_TRUE(QFile::exists(urls.at(0).toLocalFile()));
}

TEST_F(FileShelfPageTest, ProcessInWorkbenchHandsEveryEntryOverAndKeepsThem)
{
    // The page is not handed this host, yet reaches it, so it must exist before the call.
    FakeActionHost host;
    page.processInWorkbench();
    EXPECT_EQ(host.workbench, urls);
    EXPECT_EQ(shelf.count(), 3);
}

} // namespace
