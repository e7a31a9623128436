#include "foundation/StoreMigration.h"
#include "foundation/CleanHistory.h"
#include "foundation/DataStore.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "foundation/Telemetry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kMovedKeys = {"cleanHistory", "pemmoJournal", "telemetryQueue"};

// A settings file as the build before the data files wrote it: preferences
// beside the clean history, the journal notes and the usage-event queue.
class StoreMigrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_TEST_FIXTURES "/settings/defaults-with-data.json"), settingsPath));
        QFile::setPermissions(settingsPath, QFile::ReadOwner | QFile::WriteOwner);
        start();
        before = Defaults::shared();
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    // A start of the program: the preferences and the data files read afresh.
    void start()
    {
        Defaults::useFileBackend(settingsPath);
        DataStore::useFolder(dataFolder());
    }

    QString dataFolder() const { return dir.filePath("Application Support/Vesk"); }

    struct Snapshot
    {
        QMap<QString, QVariant> values;
        Snapshot &operator=(Defaults &d)
        {
            values.clear();
            for (const QString &key : d.keys())
                values.insert(key, d.value(key));
            return *this;
        }
    };

    static QStringList historyIDs()
    {
        QStringList ids;
        for (const CleanRecord &r : CleanHistory::load())
            ids << r.id.toString();
        return ids;
    }
    static QStringList noteIDs()
    {
        QStringList ids;
        for (const JournalEntry &e : Journal::load())
            ids << e.id.toString();
        return ids;
    }
    static QStringList queuedNames()
    {
        QStringList names;
        for (const Telemetry::Event &e : Telemetry(Telemetry::Settings{}).queuedEvents())
            names << e.name;
        return names;
    }

    // Every record of the fixture exactly once, every preference as it was,
    // no moved key left and no temporary file beside the stores.
    void expectEverythingMovedOnce(const std::string &when)
    {
        EXPECT_EQ(historyIDs(),
                  (QStringList{"{6f1c2a3b-1111-4c5d-8e9f-0a1b2c3d4e01}", "{6f1c2a3b-2222-4c5d-8e9f-0a1b2c3d4e02}",
                               "{6f1c2a3b-3333-4c5d-8e9f-0a1b2c3d4e03}"}))
            << when;
        EXPECT_EQ(noteIDs(),
                  (QStringList{"{7a2b3c4d-1111-4e5f-9a0b-1c2d3e4f5a01}", "{7a2b3c4d-2222-4e5f-9a0b-1c2d3e4f5a02}"}))
            << when;
        EXPECT_EQ(queuedNames(), (QStringList{"page_view", "clean_done"})) << when;
        Snapshot now;
        now = Defaults::shared();
        QMap<QString, QVariant> expected = before.values;
        for (const QString &key : kMovedKeys)
            expected.remove(key);
        EXPECT_EQ(now.values, expected) << when;
        EXPECT_EQ(QDir(dataFolder()).entryList({"*.tmp-*"}, QDir::Files), QStringList()) << when;
    }

    QTemporaryDir dir;
    const QString settingsPath = dir.filePath("defaults.json");
    Snapshot before;
};

} // namespace

TEST_F(StoreMigrationTest, TodaysSettingsFileLoadsUnchangedAndItsDataMovesOnce)
{
    // Today's file reads as it always did: typed preferences and the blobs.
    EXPECT_EQ(Defaults::shared().stringValue("language"), QStringLiteral("en"));
    EXPECT_EQ(Defaults::shared().intValue("scanIOConcurrency"), 4);
    EXPECT_EQ(Defaults::shared().doubleValue("sidebarWidth"), 232.5);
    EXPECT_EQ(Defaults::shared().stringArray("whitelist"), QStringList{"/Users/ann/Projects"});
    EXPECT_EQ(Defaults::shared().dateValue("lastScanDate"),
              QDateTime::fromString("2026-03-04T05:06:07.089Z", Qt::ISODateWithMs));
    QMap<QString, QByteArray> blobs;
    for (const QString &key : kMovedKeys)
        blobs.insert(key, Defaults::shared().dataValue(key).value_or(QByteArray()));

    ASSERT_TRUE(StoreMigration::run());
    expectEverythingMovedOnce("after the move");

    // The files hold the very bytes the keys held, and the settings file on
    // disk no longer has the keys.
    for (const StoreMigration::Move &move : StoreMigration::moves()) {
        QFile file(dataFolder() + "/" + move.store.fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << move.key.toStdString();
        EXPECT_EQ(file.readAll(), blobs.value(move.key)) << move.key.toStdString();
    }
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QJsonObject onDisk = QJsonDocument::fromJson(settings.readAll()).object();
    for (const QString &key : kMovedKeys)
        EXPECT_FALSE(onDisk.contains(key)) << key.toStdString();
    EXPECT_TRUE(onDisk.contains("permissionsOnboarded"));

    // A later start finds the same and moves nothing again.
    start();
    const int writes = Defaults::shared().writeCount();
    ASSERT_TRUE(StoreMigration::run());
    expectEverythingMovedOnce("at the next start");
    EXPECT_EQ(Defaults::shared().writeCount(), writes);
}

// The program killed after any step of the move: the next start finishes it
// and every record is there exactly once.
TEST_F(StoreMigrationTest, AKillBetweenAnyTwoStepsLosesAndDuplicatesNothing)
{
    using Step = StoreMigration::Step;
    const QList<Step> steps = {Step::TemporaryWritten, Step::FileInPlace, Step::KeyRemoved};
    for (const QString &key : kMovedKeys) {
        for (const Step step : steps) {
            const std::string when = key.toStdString() + " step " + std::to_string(int(step));
            QDir(dataFolder()).removeRecursively();
            QFile::remove(settingsPath);
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(VESK_TEST_FIXTURES "/settings/defaults-with-data.json"), settingsPath));
            QFile::setPermissions(settingsPath, QFile::ReadOwner | QFile::WriteOwner);
            start();

            const bool finished = StoreMigration::run(
                [&](Step at, const QString &movingKey) { return !(at == step && movingKey == key); });
            EXPECT_FALSE(finished) << when;

            start(); // what a start after the kill finds on disk
            ASSERT_TRUE(StoreMigration::run()) << when;
            expectEverythingMovedOnce(when);
            start();
            expectEverythingMovedOnce(when + ", then restarted");
        }
    }
}
