#include "WorkbenchFixtures.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/FileShelfLink.h"
#include "platform/desktop/FileViewer.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"
#include "tools/FileWorkbench.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace WorkbenchFixtures;

namespace {

// The page over the program's one workbench, which each test leaves empty.
class FileWorkbenchPageTest : public ::testing::Test
{
protected:
    FileWorkbenchPageTest()
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        workbench.setFolderChooser([this](std::function<void(const QUrl &)> done) { answer = std::move(done); });
        load();
    }
    void load()
    {
        view = harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("FileWorkbenchView"), {}, QSize(900, 980));
        SceneItems::settle();
    }
    ~FileWorkbenchPageTest() override
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !workbench.busy(); }, 60000));
        workbench.clearInputs();
        workbench.setOptions({});
        EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 30000));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }

    QQuickItem *item(const QString &key) { return SceneItems::findItem(view, key); }
    // Clicks where the item is once the window has laid out its last change
    // (grabbing a frame runs the pending layout), so a row that has just
    // gained buttons is not clicked at its old places.
    void click(const QString &key)
    {
        harness.window()->grabWindow();
        SceneItems::click(harness.window(), view, key);
    }
    QString text(const QString &key)
    {
        QQuickItem *found = item(key);
        return found ? found->property("text").toString() : QString();
    }
    void waitIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !workbench.busy(); }, 60000));
    }
    // Exports into `folder`, answering the chooser; the files written.
    QStringList exportInto(const QString &folder)
    {
        click(QStringLiteral("exportButton"));
        EXPECT_TRUE(bool(answer));
        if (answer)
            std::exchange(answer, nullptr)(QUrl::fromLocalFile(folder));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !workbench.busy(); }, 60000));
        QStringList names;
        for (const QUrl &url : workbench.exported())
            names << QFileInfo(url.toLocalFile()).fileName();
        return names;
    }
    // Pictures of the page in English, and in Chinese beside them.
    void pictures(const QString &name)
    {
        const QString folder = SceneItems::screensDir(QStringLiteral("workbench"));
        SceneItems::savePicture(harness.window(), folder, name);
        // A change of language builds the page anew, as the window does.
        for (const char *lang : {"zh", "en"}) {
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
            load();
            if (QLatin1String(lang) == QLatin1String("zh"))
                SceneItems::savePicture(harness.window(), folder, name + QStringLiteral("-zh"));
        }
        SceneItems::settle();
    }

    TempHome home;
    FileWorkbench &workbench = FileWorkbench::shared();
    std::function<void(const QUrl &)> answer;
    ViewHarness harness;
    QQuickItem *view = nullptr;
};

} // namespace

TEST_F(FileWorkbenchPageTest, ThreeDroppedImagesBecomePngCopiesAndAZipLists)
{
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    EXPECT_NE(item(QStringLiteral("workbenchDropZone")), nullptr);
    EXPECT_EQ(item(QStringLiteral("addFilesButton")), nullptr); // no inputs, no Add Files
    QStringList images;
    for (const char *name : {"beach", "hills", "town"})
        images << makeImage(home.filePath(QStringLiteral("Pictures/%1.jpg").arg(QLatin1String(name))), {640, 480},
                            "jpeg");
    // What the window's drop handler does with a drop on this page.
    workbench.addInputs(urls(images));
    SceneItems::settle();
    EXPECT_EQ(item(QStringLiteral("workbenchDropZone")), nullptr);
    EXPECT_NE(item(QStringLiteral("addFilesButton")), nullptr);

    click(QStringLiteral("format_png"));
    EXPECT_EQ(workbench.format(), QStringLiteral("png"));
    EXPECT_EQ(item(QStringLiteral("qualitySlider")), nullptr); // PNG has no quality
    click(QStringLiteral("generateButton"));
    waitIdle();
    SceneItems::settle();
    ASSERT_TRUE(workbench.hasPreview()) << workbench.notice().toStdString();
    EXPECT_EQ(text(QStringLiteral("workbenchNotice")),
              QStringLiteral("Preview ready; choose where to export after reviewing"));
    EXPECT_NE(item(QStringLiteral("output_2")), nullptr);
    EXPECT_EQ(item(QStringLiteral("showExportedButton")), nullptr);

    const QString destination = home.makeDir(QStringLiteral("Exports"));
    EXPECT_EQ(exportInto(destination), (QStringList{"01-beach.png", "02-hills.png", "03-town.png"}));
    const QStringList folders = namesIn(destination);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(namesIn(destination + u'/' + folders.first()),
              (QStringList{"01-beach.png", "02-hills.png", "03-town.png"}));
    SceneItems::settle();
    QStringList revealed;
    platform::setRevealHandler([&](const QString &path) { revealed << QFileInfo(path).fileName(); });
    click(QStringLiteral("showExportedButton"));
    platform::setRevealHandler({});
    EXPECT_EQ(revealed, (QStringList{"01-beach.png", "02-hills.png", "03-town.png"}));
    pictures(QStringLiteral("results"));

    // The same three as a ZIP archive; a changed option takes the results away.
    click(QStringLiteral("operation_zip"));
    EXPECT_EQ(item(QStringLiteral("workbenchResults")), nullptr);
    click(QStringLiteral("generateButton"));
    waitIdle();
    SceneItems::settle();
    const QString zipFolder = home.makeDir(QStringLiteral("Zips"));
    ASSERT_EQ(exportInto(zipFolder), QStringList{QStringLiteral("Pemmo-Files.zip")});
    EXPECT_EQ(zipEntries(workbench.exported().first().toLocalFile()),
              (QStringList{"beach.jpg", "hills.jpg", "town.jpg"}));
}

// The File Shelf's files come in with "Add from Shelf", shown only while the
// shelf holds some; the exported copies go to the shelf with a notice.
TEST_F(FileWorkbenchPageTest, TheFileShelfFeedsTheInputsAndTakesTheExports)
{
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    const QStringList images{makeImage(home.filePath(QStringLiteral("Desktop/a.png")), {64, 48}, "png"),
                             makeImage(home.filePath(QStringLiteral("Desktop/b.png")), {64, 48}, "png")};
    QList<QList<QUrl>> shelved;
    FileShelfLink &shelf = FileShelfLink::shared();
    // First a shelf that can be read but takes nothing.
    shelf.link({.urls = [&] { return urls(images); }, .add = {}});
    shelf.setCount(0);
    SceneItems::settle();
    EXPECT_EQ(item(QStringLiteral("addFromShelfButton")), nullptr);
    shelf.setCount(2);
    SceneItems::settle();
    click(QStringLiteral("addFromShelfButton"));
    EXPECT_EQ(workbench.inputs(), urls(images));

    click(QStringLiteral("operation_rename"));
    click(QStringLiteral("generateButton"));
    waitIdle();
    SceneItems::settle();
    EXPECT_EQ(exportInto(home.makeDir(QStringLiteral("Out"))).size(), 2);
    SceneItems::settle();
    const QString before = workbench.notice();
    click(QStringLiteral("sendToShelfButton"));
    EXPECT_EQ(workbench.notice(), before); // nothing taken, nothing claimed
    shelf.link({.urls = [&] { return urls(images); }, .add = [&](const QList<QUrl> &added) { shelved << added; }});
    click(QStringLiteral("sendToShelfButton"));
    ASSERT_EQ(shelved.size(), 1);
    EXPECT_EQ(shelved.first(), workbench.exported());
    EXPECT_EQ(workbench.notice(),
              QStringLiteral("Sent to File Shelf (up to 50 items); all results remain in the export folder"));
    SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("workbench")),
                            QStringLiteral("sent-to-shelf"));

    shelf.link({});
    shelf.setCount(0);
}

// The image options stay inside their card in both languages, at every text
// size, in the page of the narrowest window (about 620 pt beside the sidebar
// at the largest text size) and of a wide one: what does not fit on the line
// goes to the next.
TEST_F(FileWorkbenchPageTest, TheImageOptionsStayInsideTheirCard)
{
    for (const int width : {620, 900}) {
        for (const char *lang : {"en", "zh"}) {
            for (const double scale : {1.0, 1.15, 1.3}) {
                SCOPED_TRACE(
                    QStringLiteral("%1 x%2 %3 wide").arg(QLatin1String(lang)).arg(scale).arg(width).toStdString());
                Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
                Defaults::shared().setValue(QStringLiteral("textScale"), scale);
                view = harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("FileWorkbenchView"), {},
                                    QSize(width, 980));
                ASSERT_NE(view, nullptr) << harness.errors().toStdString();
                SceneItems::settle();
                harness.window()->grabWindow();
                QQuickItem *card = item(QStringLiteral("workbenchOptions"));
                ASSERT_NE(card, nullptr);
                const QRectF inside = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
                for (const char *name : {"formatPicker", "maxEdgePicker", "qualitySlider", "qualityValue"}) {
                    QQuickItem *control = item(QString::fromLatin1(name));
                    ASSERT_NE(control, nullptr) << name;
                    const QRectF r = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
                    EXPECT_TRUE(inside.contains(r))
                        << name << " ends at x " << r.right() << ", the card at " << inside.right();
                }
            }
        }
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
}

TEST_F(FileWorkbenchPageTest, ControlsFollowTheOperationAndTheState)
{
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    // Choose Files opens in the user's folders, wherever the program was started.
    QObject *chooser = view->findChild<QObject *>(QStringLiteral("workbenchChooser"));
    ASSERT_NE(chooser, nullptr);
    const QString start = chooser->property("currentFolder").toUrl().toLocalFile();
    EXPECT_TRUE(start.startsWith(FS::home())) << start.toStdString();
    SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("workbench")),
                            QStringLiteral("empty"));
    QStringList files{makeImage(home.filePath(QStringLiteral("cover.png")), {300, 200}, "png"),
                      makePdf(home.filePath(QStringLiteral("report.pdf")), 2),
                      home.makeFile(QStringLiteral("notes.txt"), 12)};
    workbench.addInputs(urls(files));
    SceneItems::settle();
    pictures(QStringLiteral("list"));

    // Images: the quality slider and its percentage, gone for PNG.
    EXPECT_EQ(text(QStringLiteral("qualityValue")), QStringLiteral("75%"));
    pictures(QStringLiteral("images-options"));
    click(QStringLiteral("format_png"));
    EXPECT_EQ(item(QStringLiteral("qualityRow")), nullptr);
    click(QStringLiteral("format_heic"));
    EXPECT_NE(item(QStringLiteral("qualityRow")), nullptr);

    // The move arrows appear for merge and rename only, the ends disabled.
    struct Case
    {
        const char *operation;
        bool arrows;
    };
    const Case cases[] = {{"images", false}, {"mergePDF", true}, {"splitPDF", false}, {"rename", true}, {"zip", false}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.operation);
        click(QStringLiteral("operation_") + QLatin1String(row.operation));
        EXPECT_EQ(workbench.operationName(), QLatin1String(row.operation));
        QQuickItem *up = item(QStringLiteral("moveUp_0"));
        QQuickItem *down = item(QStringLiteral("moveDown_2"));
        EXPECT_EQ(up != nullptr, row.arrows);
        if (row.arrows) {
            ASSERT_NE(down, nullptr);
            EXPECT_FALSE(up->isEnabled());
            EXPECT_FALSE(down->isEnabled());
            EXPECT_TRUE(item(QStringLiteral("moveDown_0"))->isEnabled());
        }
    }
    click(QStringLiteral("operation_rename"));
    click(QStringLiteral("moveDown_0"));
    EXPECT_EQ(workbench.inputs().first(), QUrl::fromLocalFile(files[1]));
    workbench.setOption(QStringLiteral("prefix"), QStringLiteral("Trip"));
    workbench.setOption(QStringLiteral("start"), 7);
    SceneItems::settle();
    EXPECT_EQ(text(QStringLiteral("renameExample")), QStringLiteral("Example: Trip-007.pdf; copies only"));
    pictures(QStringLiteral("rename"));

    // Generating: Cancel is enabled and the options are not. The workbench's
    // worker is held so the generation waits to start until the picture is
    // taken.
    QSemaphore release;
    workbench.pool().start([&release] { release.acquire(); });
    click(QStringLiteral("generateButton"));
    ASSERT_TRUE(workbench.busy());
    QQuickItem *cancel = item(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("workbenchOptions"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("input_0"))->isEnabled());
    pictures(QStringLiteral("generating"));
    click(QStringLiteral("cancelButton"));
    release.release();
    waitIdle();
    SceneItems::settle();
    EXPECT_EQ(text(QStringLiteral("workbenchNotice")), QStringLiteral("Cancelled; originals kept"));

    // Exporting: Cancel stays disabled while the folder is chosen and copied.
    click(QStringLiteral("generateButton"));
    waitIdle();
    SceneItems::settle();
    ASSERT_TRUE(workbench.hasPreview()) << workbench.notice().toStdString();
    click(QStringLiteral("exportButton"));
    ASSERT_TRUE(workbench.busy());
    SceneItems::settle();
    ASSERT_NE(item(QStringLiteral("cancelButton")), nullptr);
    EXPECT_FALSE(item(QStringLiteral("cancelButton"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("workbenchOptions"))->isEnabled());
    std::exchange(answer, nullptr)(QUrl()); // the chooser was cancelled
    EXPECT_FALSE(workbench.busy());
    EXPECT_TRUE(workbench.hasPreview());
}

// The chooser behind the drop zone adds files and folders, several at once:
// a click picks one item, Ctrl adds or drops one, Shift picks a run, and Add
// hands them on in the order the chooser lists them (folders first).
TEST_F(FileWorkbenchPageTest, TheChooserAddsFilesAndFoldersSeveralAtOnce)
{
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    const QString folder = home.filePath(QStringLiteral("Batch"));
    const QString photo = makeImage(folder + QStringLiteral("/a photo #1.png"), {40, 30}, "png");
    const QString notes = home.makeFile(QStringLiteral("Batch/notes.txt"), 12);
    const QString trip = home.makeFile(QStringLiteral("Batch/Trip/day1.txt"), 5).section(u'/', 0, -2);
    struct Click
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
    };
    const struct
    {
        const char *what;
        QList<Click> clicks;
        QStringList added;
    } cases[] = {
        {"a click picks one file", {{"notes.txt", Qt::NoModifier}}, {notes}},
        {"Ctrl adds a folder to a file",
         {{"a photo #1.png", Qt::NoModifier}, {"Trip", Qt::ControlModifier}},
         {trip, photo}},
        {"a plain click starts over", {{"Trip", Qt::NoModifier}, {"notes.txt", Qt::NoModifier}}, {notes}},
        {"Ctrl drops a picked one",
         {{"notes.txt", Qt::NoModifier}, {"Trip", Qt::ControlModifier}, {"notes.txt", Qt::ControlModifier}},
         {trip}},
        {"Shift picks a run", {{"Trip", Qt::NoModifier}, {"notes.txt", Qt::ShiftModifier}}, {trip, photo, notes}},
    };
    QObject *chooser = view->findChild<QObject *>(QStringLiteral("workbenchChooser"));
    ASSERT_NE(chooser, nullptr);
    QQuickItem *scene = harness.window()->contentItem();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        workbench.clearInputs();
        SceneItems::settle();
        click(QStringLiteral("workbenchDropZone"));
        ASSERT_TRUE(chooser->property("opened").toBool());
        chooser->setProperty("currentFolder", QUrl::fromLocalFile(folder));
        const auto row = [&](const char *name) {
            return SceneItems::find(scene, [name](const QQuickItem &item) {
                return item.isVisible() && item.property("text").toString() == QString::fromUtf8(name);
            });
        };
        // The listing comes in after the folder is set.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row("notes.txt") && row("Trip") && row("a photo #1.png"); }, 20000));
        SceneItems::settle();
        for (const Click &step : c.clicks) {
            harness.window()->grabWindow();
            QQuickItem *target = row(step.name);
            ASSERT_NE(target, nullptr) << step.name;
            const QPointF middle = target->mapToScene(QPointF(target->width(), target->height()) / 2);
            QTest::mouseClick(harness.window(), Qt::LeftButton, step.modifiers, middle.toPoint());
            SceneItems::settle();
        }
        // The chooser lies over the page, in the window's overlay.
        SceneItems::click(harness.window(), scene, QStringLiteral("folderPickerAccept"));
        QStringList added;
        for (const QUrl &url : workbench.inputs())
            added << url.toLocalFile();
        EXPECT_EQ(added, c.added);
    }
}
