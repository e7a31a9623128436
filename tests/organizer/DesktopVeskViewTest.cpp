// The Desktop Vesk page offscreen on a fixture Desktop, end to end: preview,
// untick one file, file the rest, undo the run; each state pictured.
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "organizer/FolderOrganizer.h"
#include "organizer/ScreenshotAutoVesk.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// lstat reads the entry itself, so a link would give its own number and not its target's. A rename
// within one file system keeps the number, which lets the test tell a file that was moved back
// from a fresh copy of it.
quint64 inodeOf(const QString &path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// Makes the file, then sets its date three days back so that it counts as old enough. The age is
// taken from the real clock because this test hands the organizer no time of its own. ReadWrite
// opens without truncating, so what makeFile wrote stays.
QString oldFile(TempHome &home, const QString &relative)
{
    const QString path = home.makeFile(relative, 10);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-3), QFileDevice::FileModificationTime));
    return path;
}

// qWaitFor keeps the event loop running, so results that arrive as events still get through while
// it waits. It gives false after 60 seconds, which is why callers assert on it.
bool settled(const FolderOrganizer &organizer)
{
    return QTest::qWaitFor([&] { return !organizer.busy(); }, 60'000);
}

} // namespace

// Each language gets its own home, organizer and view, so the second pass starts from an unfiled
// Desktop. The state runs on from step to step within a pass: the undo at the end needs the run,
// and the run needs the ticks left by the preview.
TEST(DesktopVeskView, PreviewFileAndUndoInBothLanguages)
{
    // One name for each category enabled below. The order matters: names[0] is looked up again
    // after the run, and the file numbers are kept in the same order.
    const QStringList names = {"Screenshot 2026-01-01 at 09.00.00.png", "holiday.jpg", "invoice.pdf", "backup.zip"};
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const QString language = QString::fromLatin1(lang);
        TempHome home;
        // Set before the organizer and the view exist, as notices, button texts and folder names
        // are read in this language.
        Defaults::shared().setValue(QStringLiteral("language"), language);
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        QList<quint64> inodes;
        for (const QString &name : names)
            inodes << inodeOf(oldFile(home, QStringLiteral("Desktop/") + name));
        // This is the one entry the preview counts as skipped. It is not in `names`, so no later
        // check expects it to move.
        home.makeFile(QStringLiteral("Desktop/.hidden.png"), 10);
        const QString desktop = home.filePath(QStringLiteral("Desktop"));
        const OrganizerJournal journal(home.filePath(QStringLiteral("journal/history.json")));
        FolderOrganizer organizer(desktop,
                                  {OrganizeCategory::screenshots, OrganizeCategory::images, OrganizeCategory::pdf,
                                   OrganizeCategory::archives},
                                  journal);
        ScreenshotAutoVesk filer;

        // Declared after the organizer and the filer, so it is destroyed before them and the view
        // never outlives the objects it was given.
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Organizer"), QStringLiteral("DesktopVeskView"),
                                        {{QStringLiteral("model"), QVariant::fromValue(&organizer)},
                                         {QStringLiteral("autoFiler"), QVariant::fromValue(&filer)}},
                                        QSize(900, 900));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickWindow *window = harness.window();
        const QString folder = SceneItems::screensDir(QStringLiteral("organizer"));
        // Keeps the pictures of the two passes apart, as in start-en and start-zh.
        const QString suffix = QLatin1Char('-') + language;
        SceneItems::savePicture(window, folder, QStringLiteral("start") + suffix);

        // Preview: four files, the hidden one skipped.
        SceneItems::click(window, view, QStringLiteral("organizerPreviewButton"));
        // Wait for the plan first: busy() is false both before the preview begins and after it
        // ends, so on its own it cannot tell the two apart.
        ASSERT_TRUE(QTest::qWaitFor([&] { return organizer.plan().has_value(); }, 60'000));
        ASSERT_TRUE(settled(organizer));
        ASSERT_EQ(organizer.previewRows().size(), 4);
        if (language == QLatin1String("en")) {
            EXPECT_EQ(organizer.notice(), "Preview: 4 candidates, 1 skipped; nothing moved yet");
        }
        // Untick one: the button counts three; with one left it says "item".
        SceneItems::click(window, view, QStringLiteral("move_holiday.jpg"));
        EXPECT_EQ(organizer.selectedCount(), 3);
        QQuickItem *run = SceneItems::named(view, QStringLiteral("organizerRun"));
        ASSERT_NE(run, nullptr);
        if (language == QLatin1String("en")) {
            EXPECT_EQ(run->property("text").toString(), "File 3 items");
            // Rows 0 and 2 must both still be ticked for the count to fall from 3 to 1, so neither
            // may be holiday.jpg, which was unticked above.
            organizer.setMoveSelected(organizer.previewRows().at(0).toMap().value(QStringLiteral("id")).toString(),
                                      false);
            organizer.setMoveSelected(organizer.previewRows().at(2).toMap().value(QStringLiteral("id")).toString(),
                                      false);
            ASSERT_EQ(organizer.selectedCount(), 1);
            EXPECT_EQ(run->property("text").toString(), "File 1 item");
            // Ticked again, so that the run below files three files in English as it does in
            // Chinese.
            organizer.setMoveSelected(organizer.previewRows().at(0).toMap().value(QStringLiteral("id")).toString(),
                                      true);
            organizer.setMoveSelected(organizer.previewRows().at(2).toMap().value(QStringLiteral("id")).toString(),
                                      true);
            ASSERT_EQ(organizer.selectedCount(), 3);
        }
        SceneItems::savePicture(window, folder, QStringLiteral("preview-unticked") + suffix);

        SceneItems::click(window, view, QStringLiteral("organizerRun"));
        // The plan is dropped once it has been run, so its absence shows that the click took
        // effect.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !organizer.plan().has_value(); }, 60'000));
        ASSERT_TRUE(settled(organizer));
        // The unticked file is not counted as incomplete: three were selected, three moved, 0 are
        // left over.
        EXPECT_EQ(organizer.notice(), language == QLatin1String("en")
                                          ? QStringLiteral("Moved 3 files; 0 incomplete; review history")
                                          : QString::fromUtf8("已移动 3 个文件；0 项未完成，可查看记录"));
        // These notes are a record apart from the organizer's history.json, which is what undo
        // works from.
        const QList<JournalEntry> notes = Journal::load();
        ASSERT_FALSE(notes.isEmpty());
        EXPECT_EQ(notes.first().title, language == QLatin1String("en") ? QStringLiteral("Filed 3 files")
                                                                       : QString::fromUtf8("收纳了 3 个文件"));
        EXPECT_TRUE(QFileInfo::exists(desktop + QStringLiteral("/holiday.jpg")));
        EXPECT_FALSE(QFileInfo::exists(desktop + u'/' + names[0]));
        // Three category folders for the screenshot, the PDF and the archive. The one plain image
        // stayed behind, so no folder was made for it.
        EXPECT_EQ(QDir(desktop + QStringLiteral("/Pemmo收纳")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
        SceneItems::click(window, view, QStringLiteral("organizerHistory"));
        SceneItems::savePicture(window, folder, QStringLiteral("notice-after-run") + suffix);

        // Undo from the history: the same files back, the row says undone.
        ASSERT_EQ(organizer.historyRows().size(), 1);
        // The undo button's name ends in the run's id, so the id has to be read from the row
        // before the click.
        const QString id = organizer.historyRows().first().toMap().value(QStringLiteral("id")).toString();
        SceneItems::click(window, view, QStringLiteral("undo_") + id);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !organizer.historyRows().first().toMap().value(QStringLiteral("undoable")).toBool(); },
            60'000));
        ASSERT_TRUE(settled(organizer));
        // Covers all four names: equal numbers show that the three filed files came back as
        // themselves, and that holiday.jpg was not replaced along the way.
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(inodeOf(desktop + u'/' + names[i]), inodes[i]) << names[i].toStdString();
        EXPECT_NE(SceneItems::findItem(view, language == QLatin1String("en") ? QStringLiteral("Undone")
                                                                             : QString::fromUtf8("已撤销")),
                  nullptr);
        SceneItems::savePicture(window, folder, QStringLiteral("history-undone") + suffix);
        // Checked last, so that warnings from every step of the pass count.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}
