// Files dropped on the big mascot, in a generated home: what is refused, the
// plan the dialog shows, and the meal through the deletion engine.
#include "mascot/PemmoFeeder.h"
#include "MascotFixture.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoFeastReports.h"
#include "mascot/PemmoHeroState.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

class PemmoFeederTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        // The history keeps a memo and the shared records outlive a test, so the memo is cleared
        // before the history is attached, and TearDown detaches it again.
        CleanHistory::resetMemo();
        CleanHistory::attachTo(CleanRecords::shared());
        hero = std::make_unique<PemmoHeroState>();
        hero->setSenses(&senses);
        // Without motion the hero's life loop stays off, which keeps idle behaviour out of the
        // bubble checks.
        hero->setMotionAllowed(false);
        // The pointer is borrowed from the hero and is dangling once TearDown resets it.
        feeder = hero->feeder();
    }
    void TearDown() override
    {
        hero.reset();
        CleanHistory::detachFrom(CleanRecords::shared());
        MascotFixture::TearDown();
    }

    // Drops `paths` and waits until they are sorted.
    void drop(const QStringList &paths)
    {
        // The spy is in place before the drop, so a signal sent during the call is counted too.
        // qWaitFor runs the event loop while it polls, letting a later result arrive.
        QSignalSpy sorted(feeder, &PemmoFeeder::dropSorted);
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        feeder->drop(urls);
        // A timeout is recorded without leaving the test, so the checks that follow still run and
        // show what state was reached.
        if (!QTest::qWaitFor([&] { return sorted.count() > 0; }, 30000))
            ADD_FAILURE() << "not sorted";
    }
    // Confirms the plan and waits for the engine's result.
    void eat()
    {
        // Needs a plan from an earlier drop. The signal means that the engine is done, not that
        // anything was eaten: a file already gone ends here as well.
        QSignalSpy eaten(feeder, &PemmoFeeder::eaten);
        feeder->confirm();
        if (!QTest::qWaitFor([&] { return eaten.count() > 0; }, 30000))
            ADD_FAILURE() << "not eaten";
    }
    QString bubble() const { return hero->brain()->bubble().value_or(QString()); }
    void run(double seconds) { hero->brain()->timeline().advance(clock, qint64(seconds * 1000)); }
    QString trashed(const QString &name) const { return home.filePath(QStringLiteral(".Trash/") + name); }

    TempHome home;
    std::unique_ptr<PemmoHeroState> hero;
    PemmoFeeder *feeder = nullptr;
};

TEST_F(PemmoFeederTest, WhatIsRefused)
{
    QSignalSpy apps(&PemmoFeastReports::shared(), &PemmoFeastReports::appsDropped);
    const QString app = home.makeDir(QStringLiteral("Applications/Foo.app/Contents"));
    // makeDir was asked for the Contents folder, so its parent is the bundle itself, Foo.app.
    const QString bundle = QFileInfo(app).path();
    const struct
    {
        const char *name;
        QStringList paths;
        const char *line;
    } rows[] = {
        {"only an app", {bundle}, "A whole app goes with its leftovers — off to Uninstall"},
        {"a Trash item",
         {home.makeFile(QStringLiteral(".Trash/old.txt"), 10)},
         "That's already in the Trash — empty it and I'll eat it"},
        {"the start-up volume", {QStringLiteral("/")}, "Can't eat that, your Mac needs it"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Five seconds clear the previous row's line. After the first row they also carry the
        // timeline past the delayed hand-over to the uninstaller, which is why one signal has been
        // counted when the loop ends.
        run(5);
        drop(row.paths);
        EXPECT_FALSE(feeder->hasPlan()) << "no dialog";
        EXPECT_EQ(bubble(), QString::fromUtf8(row.line));
    }
    // The application alone goes to the uninstaller, 0.9 s after the line.
    EXPECT_EQ(apps.count(), 1);
    EXPECT_EQ(apps.first().first().value<QList<QUrl>>(), QList<QUrl>{QUrl::fromLocalFile(bundle)});

    apps.clear();
    drop({bundle});
    // The two steps bracket the delay: nothing at 0.85 s, the signal by 0.95 s.
    run(0.85);
    EXPECT_EQ(apps.count(), 0);
    run(0.1);
    EXPECT_EQ(apps.count(), 1);

    // Busy: the busy line, nothing sorted.
    run(5);
    hero->setBusy(true);
    // The feeder is called directly because a busy drop is not sorted; the drop() helper would
    // wait out its 30 s and fail.
    feeder->drop({QUrl::fromLocalFile(home.makeFile(QStringLiteral("Downloads/a.txt"), 10))});
    EXPECT_EQ(bubble(), QString::fromUtf8("Busy right now — feed me after~"));
    EXPECT_FALSE(feeder->hasPlan());
}

TEST_F(PemmoFeederTest, ThePlanTheDialogShows)
{
    const QString app = QFileInfo(home.makeDir(QStringLiteral("Applications/Foo.app/Contents"))).path();
    const QString document = home.makeFile(QStringLiteral("Documents/notes.txt"), 5000);
    // An application beside other files does not refuse the whole drop: it is left out and counted
    // as skipped, and the document still makes a plan.
    drop({app, document});
    ASSERT_TRUE(feeder->hasPlan());
    EXPECT_EQ(feeder->count(), 1) << "the document only";
    EXPECT_EQ(feeder->skipped(), 1);
    const QVariantMap row = feeder->rows().first().toMap();
    EXPECT_EQ(row.value("title").toString(), QStringLiteral("notes.txt"));
    EXPECT_EQ(row.value("detail").toString(), QStringLiteral("~/Documents/notes.txt"));
    EXPECT_EQ(row.value("symbol").toString(), QStringLiteral("doc.text.fill"));
    // The check asks for a positive size, not for the 5000 bytes written.
    EXPECT_GT(row.value("bytes").toLongLong(), 0) << "measured";
    feeder->cancel();
    EXPECT_FALSE(feeder->hasPlan());
    EXPECT_EQ(bubble(), QStringLiteral("Okay, maybe later"));

    // A photo: the caution tone, the warning, the orange row.
    drop({home.makeFile(QStringLiteral("Pictures/a.png"), 100)});
    EXPECT_EQ(feeder->tone(), QStringLiteral("caution"));
    EXPECT_TRUE(feeder->personal());
    EXPECT_TRUE(feeder->rows().first().toMap().value("personal").toBool());
    Defaults::shared().setValue(QStringLiteral("pemmoChatty"), 0);
    // Lets the line of the first cancel run out; otherwise the quiet check would read that old
    // bubble.
    run(3);
    feeder->cancel();
    EXPECT_EQ(bubble(), QString()) << "quiet";

    // An installer: the normal tone.
    drop({home.makeFile(QStringLiteral("Downloads/Setup.dmg"), 100)});
    EXPECT_EQ(feeder->tone(), QStringLiteral("normal"));
    EXPECT_FALSE(feeder->personal());
}

TEST_F(PemmoFeederTest, AMealGoesToTheTrashAsOneUndoableRecordWhateverTheDeleteMode)
{
    // Whatever the user chose for other clean-ups, fed files stay undoable.
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    QSignalSpy reports(&PemmoFeastReports::shared(), &PemmoFeastReports::feedback);
    const QStringList files{home.makeFile(QStringLiteral("Pictures/a.png"), 3000),
                            home.makeFile(QStringLiteral("Downloads/b.zip"), 2000),
                            home.makeFile(QStringLiteral("Downloads/c.txt"), 1000)};
    // The files come from two folders and have three different types, yet must end as one record
    // whose title takes its name from the first path dropped.
    drop(files);
    ASSERT_EQ(feeder->count(), 3);
    eat();
    EXPECT_EQ(bubble(), QStringLiteral("3 at once, chew chew~"));
    // Each file has to be both gone from its place and present in the Trash under its own name;
    // the first alone would also hold after a permanent deletion.
    for (const QString &file : files) {
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(trashed(QFileInfo(file).fileName()))) << file.toStdString();
    }
    const QList<CleanRecord> records = CleanHistory::load();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().title, QStringLiteral("Fed Pemmo: a.png + 2 more"));
    ASSERT_TRUE(records.first().undo.has_value());
    // One undo pair per file, so a single undo covers the whole meal.
    EXPECT_EQ(records.first().undo->size(), 3) << "undoable";

    ASSERT_EQ(reports.count(), 1);
    // The signal carries the feedback as its first argument, wrapped in a QVariant.
    const Feedback feedback = reports.first().first().value<Feedback>();
    ASSERT_TRUE(feedback.message.has_value());
    // The rest of the title is left unchecked here, and the detail line is compared in full.
    EXPECT_TRUE(feedback.message->title.startsWith(QStringLiteral("Pemmo ate ")));
    EXPECT_EQ(feedback.message->detail, QStringLiteral("In the Trash, undoable · 3 completed"));
    EXPECT_EQ(feedback.message->symbol, QStringLiteral("fork.knife"));
    // The message names the history record it belongs to, which ties the feedback to the entry
    // that can be undone.
    EXPECT_EQ(feedback.message->recordID, records.first().id);
    EXPECT_TRUE(feedback.message->inTrash);
}

TEST_F(PemmoFeederTest, AnItemGoneBeforeTheConfirmation)
{
    QSignalSpy reports(&PemmoFeastReports::shared(), &PemmoFeastReports::feedback);
    const QString file = home.makeFile(QStringLiteral("Downloads/gone.txt"), 100);
    drop({file});
    ASSERT_TRUE(feeder->hasPlan());
    // The plan was made while the file existed and is not withdrawn when it vanishes, so the loss
    // comes to light during the meal: nothing completed, one already gone, no record to point to
    // and nothing in the Trash.
    ASSERT_TRUE(QFile::remove(file));
    eat();
    EXPECT_EQ(bubble(), QString::fromUtf8("Couldn't swallow that…"));
    ASSERT_EQ(reports.count(), 1);
    const Feedback feedback = reports.first().first().value<Feedback>();
    ASSERT_TRUE(feedback.message.has_value());
    EXPECT_EQ(feedback.message->title, QStringLiteral("Pemmo couldn't eat it"));
    EXPECT_EQ(feedback.message->detail, QString::fromUtf8("0 completed · 1 already gone"));
    EXPECT_FALSE(feedback.message->recordID.has_value());
    EXPECT_FALSE(feedback.message->inTrash);
}

} // namespace
