// Applying a plan, taking a run back, and the journal that records both, on
// temporary folders.
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "organizer/FolderOrganizer.h"
#include "platform/files/FileOps.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace {

using OrganizeCategory::Category;

// A folder to organize with a few old files, and a journal beside it.
struct Fixture
{
    QTemporaryDir dir;
    QString root;
    OrganizerJournal journal{QString()};

    Fixture()
        : root(dir.filePath(QStringLiteral("Desktop")))
        , journal(dir.filePath(QStringLiteral("Vesk/Organizer/history.json")))
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        QDir().mkpath(root);
    }

    QString file(const QString &name, const QByteArray &content = "x")
    {
        const QString path = root + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.flush();
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        return path;
    }

    OrganizePlan plan()
    {
        QString error;
        std::optional<OrganizePlan> plan = FolderOrganizer::makePlan(
            root, {Category::screenshots, Category::images, Category::pdf, Category::archives}, 0,
            QDateTime::currentDateTimeUtc(), error);
        EXPECT_TRUE(plan.has_value()) << error.toStdString();
        return plan.value_or(OrganizePlan{});
    }

    QList<OrganizeBatch> history()
    {
        QString error;
        const auto loaded = journal.load(error);
        EXPECT_TRUE(loaded.has_value()) << error.toStdString();
        return loaded.value_or(QList<OrganizeBatch>{});
    }

    QString filed(const QString &relative) const { return root + QStringLiteral("/Pemmo收纳/") + relative; }
};

quint64 inodeOf(const QString &path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

} // namespace

// The journal keeps every field in its stored form and reads it back.
TEST(OrganizerJournal, RoundTripAndStoredForm)
{
    Fixture f;
    f.file(QStringLiteral("a b.png"));
    OrganizePlan plan = f.plan();
    ASSERT_EQ(plan.moves.size(), 1);
    OrganizeBatch batch;
    batch.date = QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC);
    batch.root = plan.root;
    batch.moves = plan.moves;
    batch.moves[0].issue = QStringLiteral("why");
    QString error;
    ASSERT_TRUE(f.journal.save({batch}, error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(QFileInfo(f.journal.path()).path()).permissions() & 0x0777, QFileDevice::Permissions(0x0700));

    QFile file(f.journal.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject stored = array[0].toObject();
    EXPECT_EQ(stored[QStringLiteral("date")].toDouble(), 86400.0);
    EXPECT_EQ(stored[QStringLiteral("id")].toString(), batch.id.toString(QUuid::WithoutBraces).toUpper());
    const QJsonObject move = stored[QStringLiteral("moves")].toArray()[0].toObject();
    EXPECT_TRUE(move[QStringLiteral("source")].toString().endsWith(QStringLiteral("/Desktop/a%20b.png")));
    EXPECT_TRUE(move[QStringLiteral("destination")].toString().contains(QStringLiteral("Pemmo%E6%94%B6%E7%BA%B3")));
    EXPECT_EQ(move[QStringLiteral("category")].toString(), "images");
    EXPECT_EQ(move[QStringLiteral("status")].toString(), "pending");

    const QList<OrganizeBatch> back = f.history();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].id, batch.id);
    EXPECT_EQ(back[0].date, batch.date);
    EXPECT_EQ(back[0].root, batch.root);
    EXPECT_EQ(back[0].moves[0].source, batch.moves[0].source);
    EXPECT_EQ(back[0].moves[0].destination, batch.moves[0].destination);
    EXPECT_TRUE(back[0].moves[0].fingerprint == batch.moves[0].fingerprint);
    EXPECT_EQ(back[0].moves[0].issue, std::optional<QString>(QStringLiteral("why")));
}

// A fingerprint comes back from the journal exactly, however large its file
// number, volume number or size: network shares hand out file numbers beyond
// 2^53, and one rounded on the way would make undo refuse the filed file as
// replaced.
TEST(OrganizerJournal, FingerprintNumbersComeBackExactly)
{
    const struct
    {
        const char *what;
        quint64 inode;
        quint64 device;
        qint64 bytes;
    } rows[] = {
        {"small", 12, 2049, 3},
        {"file number past 2^53", (quint64(1) << 53) + 1, 66, 1},
        {"file number of a share", 0x0025000000012345ULL, 52, 7},
        {"largest signed file number", quint64(std::numeric_limits<qint64>::max()), 1, 1},
        {"volume number past 2^53", 5, (quint64(1) << 60) + 3, 1},
        {"size past 2^53", 5, 1, (qint64(1) << 53) + 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Fixture f;
        OrganizeBatch batch;
        batch.date = QDateTime::currentDateTimeUtc();
        batch.root = f.root;
        OrganizeMove move;
        move.source = f.root + QStringLiteral("/a.png");
        move.destination = f.filed(QStringLiteral("Images/a.png"));
        move.fingerprint = {row.inode, row.device, row.bytes, QDateTime::currentDateTimeUtc()};
        batch.moves << move;
        QString error;
        ASSERT_TRUE(f.journal.save({batch}, error)) << error.toStdString();
        const QList<OrganizeBatch> back = f.history();
        ASSERT_EQ(back.size(), 1);
        ASSERT_EQ(back[0].moves.size(), 1);
        EXPECT_EQ(back[0].moves[0].fingerprint.inode, row.inode);
        EXPECT_EQ(back[0].moves[0].fingerprint.device, row.device);
        EXPECT_EQ(back[0].moves[0].fingerprint.bytes, row.bytes);
    }
}

// What reads and what does not: a move without "issue" reads; an unknown
// category, a missing key or text that is not JSON fails the whole file.
TEST(OrganizerJournal, ReadsOrRefuses)
{
    Fixture f;
    f.file(QStringLiteral("shot.png"));
    OrganizeBatch batch;
    batch.date = QDateTime::currentDateTimeUtc();
    batch.root = f.root;
    batch.moves = f.plan().moves;
    const QJsonObject good = batch.toJson();
    const auto withMove = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject object = good;
        QJsonArray moves = object[QStringLiteral("moves")].toArray();
        QJsonObject move = moves[0].toObject();
        change(move);
        moves[0] = move;
        object[QStringLiteral("moves")] = moves;
        return QJsonDocument(QJsonArray{object}).toJson();
    };
    struct Case
    {
        const char *what;
        QByteArray content;
        bool reads;
    };
    const Case cases[] = {
        {"no issue key", withMove([](QJsonObject &) {}), true},
        {"unknown category", withMove([](QJsonObject &m) { m[QStringLiteral("category")] = QStringLiteral("misc"); }),
         false},
        {"no status", withMove([](QJsonObject &m) { m.remove(QStringLiteral("status")); }), false},
        {"not JSON", "{[", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(QFileInfo(f.journal.path()).path());
        QFile file(f.journal.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        QString error;
        EXPECT_EQ(f.journal.load(error).has_value(), c.reads);
        EXPECT_EQ(error.isEmpty(), c.reads);
    }
}

// The writer a run saves through writes, at every step, the very bytes a
// save of the whole history writes, wherever the changing run stands.
TEST(OrganizerJournal, RunWriterWritesWhatAWholeSaveWrites)
{
    Fixture f;
    const auto run = [&](int n, int moves) {
        OrganizeBatch batch;
        batch.date = QDateTime(QDate(2025, 3, 1 + n), QTime(9, 30, 15, 250), Qt::UTC);
        batch.root = f.root + QStringLiteral("/桌面 %1").arg(n);
        for (int m = 0; m < moves; ++m) {
            OrganizeMove move;
            const QString name = QStringLiteral("shot %1 \"%2\" #1.png").arg(n).arg(m);
            move.source = batch.root + u'/' + name;
            move.destination = batch.root + QStringLiteral("/Pemmo收纳/Screenshots/") + name;
            move.fingerprint = {quint64(4000000000ull + m), 2049, 1234 + m, batch.date.addSecs(-m)};
            move.category = Category::screenshots;
            move.oldInstaller = m % 2 == 1;
            move.selected = m != 1;
            if (m == 2)
                move.issue = QStringLiteral("earlier: \"why\"");
            batch.moves << move;
        }
        return batch;
    };
    // What happens to the changing run, step by step, as a run goes.
    const std::vector<std::function<void(OrganizeBatch &)>> steps = {
        [](OrganizeBatch &) {},
        [](OrganizeBatch &b) { b.moves[0].status = QStringLiteral("moving"); },
        [](OrganizeBatch &b) { b.moves[0].status = QStringLiteral("moved"); },
        [](OrganizeBatch &b) {
            b.moves[1].status = QStringLiteral("skipped");
            b.moves[1].issue = QStringLiteral("File changed since preview; skipped");
        },
        [](OrganizeBatch &b) { b.moves[2].issue.reset(); },
        [](OrganizeBatch &b) { b.date = b.date.addSecs(1); },
    };
    const struct
    {
        const char *what;
        int runs;
        int changing;
    } cases[] = {
        {"the only run", 1, 0},
        {"the last of three", 3, 2},
        {"the middle of three", 3, 1},
        {"the first of three", 3, 0},
    };
    const OrganizerJournal whole(f.dir.filePath(QStringLiteral("whole/history.json")));
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<OrganizeBatch> history;
        for (int n = 0; n < c.runs; ++n)
            history << run(n, 4);
        OrganizeBatch batch = history[c.changing];
        OrganizerJournal::RunWriter writer(f.journal, history, c.changing);
        for (size_t s = 0; s < steps.size(); ++s) {
            SCOPED_TRACE(s);
            steps[s](batch);
            history[c.changing] = batch;
            QString error;
            ASSERT_TRUE(writer.save(batch, error)) << error.toStdString();
            ASSERT_TRUE(whole.save(history, error)) << error.toStdString();
            const QByteArray written = bytesOf(f.journal.path());
            EXPECT_FALSE(written.isEmpty());
            EXPECT_EQ(written, bytesOf(whole.path()));
        }
        EXPECT_EQ(f.history().size(), c.runs);
    }
}

// One file of three changes between preview and apply: it is skipped with
// its reason, the others move, and the journal holds the outcome.
TEST(FolderOrganizerApply, SkipsWhatChangedSincePreview)
{
    struct Case
    {
        const char *what;
        std::function<void(Fixture &, const QString &source)> change;
        const char *issue; // prefix
    };
    const Case cases[] = {
        {"deleted", [](Fixture &, const QString &s) { QFile::remove(s); },
         "File changed or is not a regular file: b.pdf"},
        {"edited",
         [](Fixture &, const QString &s) {
             QFile file(s);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         },
         "File changed since preview; skipped"},
        {"now a folder",
         [](Fixture &, const QString &s) {
             QFile::remove(s);
             QDir().mkpath(s);
         },
         "File changed or is not a regular file: b.pdf"},
        {"target taken",
         [](Fixture &f, const QString &) {
             QDir().mkpath(f.filed(QStringLiteral("PDF")));
             QFile file(f.filed(QStringLiteral("PDF/b.pdf")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("theirs");
         },
         "Destination exists; nothing overwritten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.file(QStringLiteral("a.png"));
        const QString b = f.file(QStringLiteral("b.pdf"));
        f.file(QStringLiteral("c.zip"));
        const OrganizePlan plan = f.plan();
        ASSERT_EQ(plan.moves.size(), 3);
        c.change(f, b);
        QString error;
        const std::optional<OrganizeBatch> batch = FolderOrganizer::apply(plan, f.journal, error);
        ASSERT_TRUE(batch.has_value()) << error.toStdString();
        QStringList statuses;
        for (const OrganizeMove &move : batch->moves)
            statuses << move.status;
        EXPECT_EQ(statuses, QStringList({"moved", "skipped", "moved"}));
        ASSERT_TRUE(batch->moves[1].issue.has_value());
        EXPECT_TRUE(batch->moves[1].issue->startsWith(QString::fromLatin1(c.issue)))
            << batch->moves[1].issue->toStdString();
        EXPECT_TRUE(QFileInfo::exists(f.filed(QStringLiteral("Images/a.png"))));
        EXPECT_TRUE(QFileInfo::exists(f.filed(QStringLiteral("Archives/c.zip"))));
        const QList<OrganizeBatch> history = f.history();
        ASSERT_EQ(history.size(), 1);
        EXPECT_EQ(history[0].moves[1].status, "skipped");
        EXPECT_EQ(history[0].count(QStringLiteral("moved")), 2);
    }
}

// Refusals before anything moves: nothing selected, a journal that cannot be
// written, a journal that cannot be read.
TEST(FolderOrganizerApply, RefusesBeforeMoving)
{
    Fixture f;
    const QString a = f.file(QStringLiteral("a.png"));
    OrganizePlan plan = f.plan();
    ASSERT_EQ(plan.moves.size(), 1);

    OrganizePlan none = plan;
    none.moves[0].selected = false;
    QString error;
    EXPECT_FALSE(FolderOrganizer::apply(none, f.journal, error).has_value());
    EXPECT_EQ(error, "Select files first");
    EXPECT_FALSE(QFileInfo::exists(f.journal.path()));

    // The journal's folder is a file: the run stops before the first move.
    const QString blocked = f.dir.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    error.clear();
    EXPECT_FALSE(FolderOrganizer::apply(plan, OrganizerJournal(blocked + QStringLiteral("/history.json")), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a));

    // An unreadable journal is neither overwritten nor moved past.
    QDir().mkpath(QFileInfo(f.journal.path()).path());
    QFile bad(f.journal.path());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not json");
    bad.close();
    error.clear();
    EXPECT_FALSE(FolderOrganizer::apply(plan, f.journal, error));
    EXPECT_TRUE(QFileInfo::exists(a));
    QFile again(f.journal.path());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "not json");
}

// A category folder that is a link, made after the preview: nothing leaves
// the folder, nothing lands where the link points.
TEST(FolderOrganizerApply, CategoryFolderTurnedLink)
{
    Fixture f;
    const QString a = f.file(QStringLiteral("a.png"));
    const OrganizePlan plan = f.plan();
    const QString elsewhere = f.dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    QDir().mkpath(f.filed(QString()));
    ASSERT_TRUE(QFile::link(elsewhere, f.filed(QStringLiteral("Images"))));
    QString error;
    const std::optional<OrganizeBatch> batch = FolderOrganizer::apply(plan, f.journal, error);
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(batch->moves[0].status, "skipped");
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // The move itself opens every folder without following links, so a link
    // made between the check and the move redirects nothing either.
    const platform::FileError moved =
        platform::moveEntryNoReplace(f.root, {}, QStringLiteral("a.png"), f.root,
                                     {QStringLiteral("Pemmo收纳"), QStringLiteral("Images")}, QStringLiteral("a.png"));
    EXPECT_FALSE(moved.ok());
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

// Undo after the user touched things: each move ends as the case says, the
// others come back to the same file numbers.
TEST(FolderOrganizerUndo, TakesBackWhatIsProvablyTheSame)
{
    struct Case
    {
        const char *what;
        std::function<void(Fixture &)> change;
        const char *status; // of a.png's move
        const char *issue;  // "" when none
    };
    const Case cases[] = {
        {"untouched", [](Fixture &) {}, "undone", ""},
        {"moved back by hand",
         [](Fixture &f) { QFile::rename(f.filed(QStringLiteral("Images/a.png")), f.root + QStringLiteral("/a.png")); },
         "undone", ""},
        {"filed file edited",
         [](Fixture &f) {
             QFile file(f.filed(QStringLiteral("Images/a.png")));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("edit");
         },
         "moved", "Organized file was modified or replaced; not restored automatically"},
        {"source occupied", [](Fixture &f) { QFile(f.root + QStringLiteral("/a.png")).open(QIODevice::WriteOnly); },
         "moved", "Original location is occupied; nothing overwritten"},
        {"folder renamed", [](Fixture &f) { QDir(f.root).rename(QStringLiteral("Pemmo收纳"), QStringLiteral("Mine")); },
         "moved", "Organization folder moved"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const quint64 inodeA = inodeOf(f.file(QStringLiteral("a.png")));
        const quint64 inodeB = inodeOf(f.file(QStringLiteral("b.pdf")));
        QString error;
        const std::optional<OrganizeBatch> applied = FolderOrganizer::apply(f.plan(), f.journal, error);
        ASSERT_TRUE(applied.has_value()) << error.toStdString();
        ASSERT_EQ(applied->count(QStringLiteral("moved")), 2);
        c.change(f);
        const std::optional<OrganizeBatch> undone = FolderOrganizer::undo(applied->id, f.journal, error);
        ASSERT_TRUE(undone.has_value()) << error.toStdString();
        EXPECT_EQ(undone->moves[0].status, QString::fromLatin1(c.status));
        EXPECT_EQ(undone->moves[0].issue.value_or(QString()), QString::fromLatin1(c.issue));
        if (QLatin1String(c.what) != QLatin1String("folder renamed")) {
            EXPECT_EQ(undone->moves[1].status, "undone");
            EXPECT_EQ(inodeOf(f.root + QStringLiteral("/b.pdf")), inodeB);
        }
        if (QLatin1String(c.status) == QLatin1String("undone")) {
            EXPECT_EQ(inodeOf(f.root + QStringLiteral("/a.png")), inodeA);
        }
        // The journal holds the outcome; a second undo changes nothing.
        const QList<OrganizeBatch> before = f.history();
        ASSERT_EQ(before.size(), 1);
        EXPECT_EQ(before[0].moves[0].status, undone->moves[0].status);
        if (QLatin1String(c.status) == QLatin1String("undone")) {
            const std::optional<OrganizeBatch> twice = FolderOrganizer::undo(applied->id, f.journal, error);
            ASSERT_TRUE(twice.has_value());
            EXPECT_EQ(twice->count(QStringLiteral("undone")), 2);
            EXPECT_EQ(inodeOf(f.root + QStringLiteral("/a.png")), inodeA);
        }
    }
}

// A move or an undo the system refuses gives its reason in the page's
// language, as the organizer's own reasons do: the system's words are English.
TEST(FolderOrganizerRun, SystemRefusalsReadInThePagesLanguage)
{
    const struct
    {
        const char *lang;
        const char *issue;
    } rows[] = {
        {"en", "Read-only file system"},
        {"zh", "所在的磁盘是只读的"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lang);
        Fixture f;
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.lang));
        f.file(QStringLiteral("a.png"));
        f.file(QStringLiteral("b.pdf"));
        QString error;
        // The filing of b.pdf is refused; a.png is filed, then its way back is refused.
        platform::setFileFaultForTesting([](const QString &path) { return path.endsWith(u"/b.pdf") ? EROFS : 0; });
        const std::optional<OrganizeBatch> applied = FolderOrganizer::apply(f.plan(), f.journal, error);
        platform::setFileFaultForTesting(
            [](const QString &path) { return path.contains(u"/Pemmo收纳/") && path.endsWith(u"/a.png") ? EROFS : 0; });
        const std::optional<OrganizeBatch> undone =
            applied ? FolderOrganizer::undo(applied->id, f.journal, error) : std::nullopt;
        platform::setFileFaultForTesting({});
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        ASSERT_TRUE(applied.has_value()) << error.toStdString();
        ASSERT_EQ(applied->moves.size(), 2);
        EXPECT_EQ(applied->moves[1].issue.value_or(QString()), QString::fromUtf8(row.issue));
        EXPECT_TRUE(QFileInfo::exists(f.root + QStringLiteral("/b.pdf")));
        ASSERT_TRUE(undone.has_value()) << error.toStdString();
        EXPECT_EQ(undone->moves[0].issue.value_or(QString()), QString::fromUtf8(row.issue));
        EXPECT_TRUE(QFileInfo::exists(applied->moves[0].destination));
        EXPECT_FALSE(QFileInfo::exists(f.root + QStringLiteral("/a.png")));
    }
}

// Undo of a run that is not in the journal, and of a folder that became a link.
TEST(FolderOrganizerUndo, Refusals)
{
    Fixture f;
    f.file(QStringLiteral("a.png"));
    QString error;
    EXPECT_FALSE(FolderOrganizer::undo(QUuid::createUuid(), f.journal, error));
    EXPECT_EQ(error, "Organization record not found");
    const std::optional<OrganizeBatch> applied = FolderOrganizer::apply(f.plan(), f.journal, error);
    ASSERT_TRUE(applied.has_value());
    const QString moved = f.dir.filePath(QStringLiteral("Real"));
    ASSERT_TRUE(QDir().rename(f.root, moved));
    ASSERT_TRUE(QFile::link(moved, f.root));
    error.clear();
    EXPECT_FALSE(FolderOrganizer::undo(applied->id, f.journal, error));
    EXPECT_EQ(error, "Source folder changed; undo stopped");
}

// The page's notice names each file a run or its undo left where it was, with
// the reason, since nothing else on the page shows them.
TEST(FolderOrganizerNotice, NamesTheFilesLeftAndWhy)
{
    TempHome home; // the run is noted in the home's journal
    Fixture f;
    f.file(QStringLiteral("a.png"));
    const QString pdf = f.file(QStringLiteral("b.pdf"));
    f.file(QStringLiteral("c.zip"));
    FolderOrganizer organizer(f.root, {Category::images, Category::pdf, Category::archives}, f.journal);
    const auto settled = [&organizer] { return QTest::qWaitFor([&] { return !organizer.busy(); }, 60'000); };

    organizer.preview();
    ASSERT_TRUE(settled());
    ASSERT_EQ(organizer.selectedCount(), 3);
    {
        QFile changed(pdf);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("more");
    }
    organizer.runPlan();
    ASSERT_TRUE(settled());
    EXPECT_EQ(organizer.notice(), "Moved 2 files; 1 incomplete; review history\n"
                                  "b.pdf: File changed since preview; skipped");

    // Something new at a.png's old place: c.zip goes back, a.png stays filed.
    QFile(f.root + QStringLiteral("/a.png")).open(QIODevice::WriteOnly);
    ASSERT_EQ(organizer.historyRows().size(), 1);
    organizer.undoBatch(organizer.historyRows().first().toMap().value(QStringLiteral("id")).toString());
    ASSERT_TRUE(settled());
    EXPECT_EQ(organizer.notice(), "Some files could not be restored; review details. Nothing overwritten\n"
                                  "a.png: Original location is occupied; nothing overwritten");
    EXPECT_TRUE(QFileInfo::exists(f.root + QStringLiteral("/c.zip")));
    EXPECT_TRUE(QFileInfo::exists(f.filed(QStringLiteral("Images/a.png"))));
}

// A history row offers Undo while files of its run are filed and says
// "Undone" once they are back; a run the system let file nothing was never
// undone, and says neither. A file whose way back the system refused is still
// filed: its row keeps counting it and offers Undo again.
TEST(FolderOrganizerHistory, UndoneOnlyWhatWasTakenBack)
{
    const struct
    {
        const char *what;
        bool refused;     // the system refuses the filing
        int undos;        // undos before the row is read
        bool backRefused; // the system refuses the first undo's way back
        bool undoable;
        bool undone;
        const char *files;
    } rows[] = {
        {"filed", false, 0, false, true, false, "1 file"},
        {"filed, then undone", false, 1, false, false, true, "0 files"},
        {"nothing filed", true, 0, false, false, false, "0 files"},
        {"filed, its way back refused", false, 1, true, true, false, "1 file"},
        {"way back refused, then undone again", false, 2, true, false, true, "0 files"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TempHome home;
        Fixture f;
        f.file(QStringLiteral("a.png"));
        FolderOrganizer organizer(f.root, {Category::images}, f.journal);
        const auto settled = [&organizer] { return QTest::qWaitFor([&] { return !organizer.busy(); }, 60'000); };
        organizer.preview();
        ASSERT_TRUE(settled());
        if (row.refused)
            platform::setFileFaultForTesting([](const QString &path) { return path.endsWith(u"/a.png") ? EROFS : 0; });
        organizer.runPlan();
        const bool ran = settled();
        platform::setFileFaultForTesting({});
        ASSERT_TRUE(ran);
        ASSERT_EQ(organizer.historyRows().size(), 1);
        for (int undo = 0; undo < row.undos; ++undo) {
            if (undo == 0 && row.backRefused)
                platform::setFileFaultForTesting(
                    [](const QString &path) { return path.contains(u"/Pemmo收纳/") ? EPERM : 0; });
            organizer.undoBatch(organizer.historyRows().first().toMap().value(QStringLiteral("id")).toString());
            const bool undone = settled();
            platform::setFileFaultForTesting({});
            ASSERT_TRUE(undone);
        }
        const QVariantMap history = organizer.historyRows().first().toMap();
        EXPECT_EQ(history.value(QStringLiteral("undoable")).toBool(), row.undoable);
        EXPECT_EQ(history.value(QStringLiteral("undone")).toBool(), row.undone);
        EXPECT_EQ(history.value(QStringLiteral("files")).toString(), QString::fromLatin1(row.files));
        EXPECT_EQ(QFileInfo::exists(f.root + QStringLiteral("/a.png")), row.refused || row.undone);
    }
}

// A run cut short (the app killed, the power lost) leaves the move it was
// making "moving" in the journal, whether or not the file had moved yet. After
// a restart its row offers Undo, which finds the file where it is and leaves
// it at its old place.
TEST(FolderOrganizerHistory, ARunCutShortCanBeUndoneAfterARestart)
{
    const struct
    {
        const char *what;
        bool moved; // the file had reached the organized folder
    } rows[] = {
        {"cut after the move", true},
        {"cut before the move", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TempHome home;
        Fixture f;
        const QString source = f.file(QStringLiteral("a.png"));
        const quint64 inode = inodeOf(source);
        QString error;
        std::optional<OrganizeBatch> applied = FolderOrganizer::apply(f.plan(), f.journal, error);
        ASSERT_TRUE(applied.has_value()) << error.toStdString();
        // The journal as the cut left it: the move marked, its outcome not written.
        OrganizeBatch cut = *applied;
        cut.moves[0].status = QStringLiteral("moving");
        ASSERT_TRUE(f.journal.save({cut}, error)) << error.toStdString();
        if (!row.moved)
            ASSERT_TRUE(QFile::rename(cut.moves[0].destination, source));

        FolderOrganizer organizer(f.root, {Category::images}, f.journal);
        const auto settled = [&organizer] { return QTest::qWaitFor([&] { return !organizer.busy(); }, 60'000); };
        ASSERT_EQ(organizer.historyRows().size(), 1);
        EXPECT_TRUE(organizer.historyRows().first().toMap().value(QStringLiteral("undoable")).toBool());
        organizer.undoBatch(organizer.historyRows().first().toMap().value(QStringLiteral("id")).toString());
        ASSERT_TRUE(settled());
        EXPECT_EQ(organizer.notice(), "Undo complete; files restored");
        EXPECT_EQ(inodeOf(source), inode);
        EXPECT_FALSE(QFileInfo::exists(cut.moves[0].destination));
        const QVariantMap history = organizer.historyRows().first().toMap();
        EXPECT_FALSE(history.value(QStringLiteral("undoable")).toBool());
        EXPECT_TRUE(history.value(QStringLiteral("undone")).toBool());
    }
}

// A name holding a line break reads on one line, as the other lists show it:
// in the preview's row and in the notice naming the files a run left.
TEST(FolderOrganizerNotice, ALineBreakInANameStaysOnItsLine)
{
    TempHome home;
    Fixture f;
    const QString odd = f.file(QStringLiteral("new\nline.png"));
    FolderOrganizer organizer(f.root, {Category::images}, f.journal);
    const auto settled = [&organizer] { return QTest::qWaitFor([&] { return !organizer.busy(); }, 60'000); };
    organizer.preview();
    ASSERT_TRUE(settled());
    ASSERT_EQ(organizer.previewRows().size(), 1);
    EXPECT_EQ(organizer.previewRows().first().toMap().value(QStringLiteral("name")).toString(),
              QString::fromUtf8("new⏎line.png"));
    {
        QFile changed(odd);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("more");
    }
    organizer.runPlan();
    ASSERT_TRUE(settled());
    EXPECT_EQ(organizer.notice(), QString::fromUtf8("Moved 0 files; 1 incomplete; review history\n"
                                                    "new⏎line.png: File changed since preview; skipped"));
    EXPECT_TRUE(QFileInfo::exists(odd));
}

// English counts of one read in the singular, as the Chinese ones need no
// number: the preview, the run's notice, the history row and the journal.
TEST(FolderOrganizerNotice, CountsOfOneAndMore)
{
    const struct
    {
        QStringList names;
        const char *preview;
        const char *moved;
        const char *row;
        const char *note;
    } rows[] = {
        {{QStringLiteral("a.png")},
         "Preview: 1 candidate, 0 skipped; nothing moved yet",
         "Moved 1 file; 0 incomplete; review history",
         "1 file",
         "Filed 1 file"},
        {{QStringLiteral("a.png"), QStringLiteral("b.pdf")},
         "Preview: 2 candidates, 0 skipped; nothing moved yet",
         "Moved 2 files; 0 incomplete; review history",
         "2 files",
         "Filed 2 files"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.moved);
        TempHome home;
        Fixture f;
        for (const QString &name : row.names)
            f.file(name);
        FolderOrganizer organizer(f.root, {Category::images, Category::pdf}, f.journal);
        const auto settled = [&organizer] { return QTest::qWaitFor([&] { return !organizer.busy(); }, 60'000); };
        organizer.preview();
        ASSERT_TRUE(settled());
        EXPECT_EQ(organizer.notice(), row.preview);
        organizer.runPlan();
        ASSERT_TRUE(settled());
        EXPECT_EQ(organizer.notice(), row.moved);
        ASSERT_EQ(organizer.historyRows().size(), 1);
        EXPECT_EQ(organizer.historyRows().first().toMap().value(QStringLiteral("files")).toString(), row.row);
        const QList<JournalEntry> notes = Journal::load();
        ASSERT_FALSE(notes.isEmpty());
        EXPECT_EQ(notes.first().title, row.note);
    }
}
