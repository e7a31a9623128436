/*
 * Runs a byte store, the coalescing writer and the preferences' file backend against a real
 * temporary folder. A save is readable at once but reaches the disk later, so tests hold the
 * writer, pile up changes, let it go and flush before they look at the file. Setting the same
 * folder or backend path again then shows what the disk really holds. The folder, the hold and the
 * backend are shared by the whole process, so the fixture sets the folder before each test and
 * resets the other two after it.
 */
#include "foundation/DataStore.h"
#include "foundation/CoalescedWriter.h"
#include "foundation/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Judges the outer bytes without parsing: "[49]" passes, while "{damaged" and an empty file fail.
bool isList(const QByteArray &bytes)
{
    return bytes.startsWith('[') && bytes.endsWith(']');
}

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file is not
// mistaken for an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

class DataStoreTest : public ::testing::Test
{
protected:
    // The store member is built before this runs, so its path has to follow the folder set here,
    // not one fixed at construction.
    void SetUp() override { DataStore::useFolder(dir.path()); }
    void TearDown() override
    {
        // Released here as well because a failed ASSERT leaves a test early, and a hold left on
        // would stall the writes of the next test.
        CoalescedWriter::holdForTesting(false);
        Defaults::useMemoryBackend();
    }

    QStringList asides(const QString &name) const
    {
        // System is needed for pipes and dangling links, which a plain listing leaves out.
        return QDir(dir.path()).entryList({name + ".unreadable-*"}, QDir::AllEntries | QDir::System);
    }

    QTemporaryDir dir;
    // The store takes isList as its test of readable content; bytes it rejects count as
    // unreadable.
    DataStore store{QStringLiteral("Things.json"), &isList};
};

} // namespace

TEST_F(DataStoreTest, ManySavesEndInOneWriteOfTheLastAndReadsAnswerAtOnce)
{
    EXPECT_EQ(store.path(), dir.filePath("Things.json"));
    EXPECT_FALSE(store.bytes().has_value());
    const int before = store.writeCount();
    // With the writer held, the fifty saves are sure to pile up instead of the count depending on
    // timing.
    CoalescedWriter::holdForTesting(true);
    for (int i = 0; i < 50; ++i) {
        store.save("[" + QByteArray::number(i) + "]");
        EXPECT_EQ(store.bytes(), "[" + QByteArray::number(i) + "]"); // the caller reads its own change
    }
    CoalescedWriter::holdForTesting(false);
    store.flush();
    // Fifty saves, one write: the last value, from i = 49, replaced the ones waiting before it.
    EXPECT_EQ(store.writeCount() - before, 1);
    EXPECT_EQ(contents(store.path()), QByteArray("[49]"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Things.json"}); // no temporary left

    store.remove();
    store.flush();
    EXPECT_FALSE(QFile::exists(store.path()));
    // Has the store look at the folder afresh, so the empty answer comes from the disk and not
    // from a remembered removal.
    DataStore::useFolder(dir.path());
    EXPECT_FALSE(store.bytes().has_value());
}

// Whatever sits at the store's place and does not read as the store is set
// aside whole, the store starts empty beside it, and the next save never
// writes through it.
TEST_F(DataStoreTest, WhatCannotBeReadIsSetAsideAndNeverWrittenThrough)
{
    const QString place = dir.filePath("Things.json");
    const QString target = dir.filePath("target.json");
    struct Case
    {
        const char *name;
        std::function<void()> plant;
        std::function<void()> expectAside; // on the one aside entry
    };
    // Anything but exactly one aside gives an empty QFileInfo, so both a lost and a doubled entry
    // fail the ASSERT below.
    const auto aside = [&] {
        const QStringList names = asides("Things.json");
        return names.size() == 1 ? QFileInfo(dir.filePath(names.first())) : QFileInfo();
    };
    const Case cases[] = {
        {"content that does not read",
         [&] {
             QFile file(place);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("{damaged");
         },
         [&] { EXPECT_EQ(contents(aside().filePath()), QByteArray("{damaged")); }},
        {"a link to another file",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[1]");
             // Closed before linking so that "[1]" is on disk when the store meets the link.
             file.close();
             ASSERT_TRUE(QFile::link(target, place));
         },
         [&] {
             EXPECT_TRUE(aside().isSymLink());
             EXPECT_EQ(contents(target), QByteArray("[1]"));
         }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(place + "/inside")); },
         [&] { EXPECT_TRUE(QFileInfo::exists(aside().filePath() + "/inside")); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0); },
         [&] { EXPECT_FALSE(aside().isFile() || aside().isDir()); }},
    };
    for (const Case &c : cases) {
        // This removes the folder itself too, hence the mkpath. The entry is planted before
        // useFolder so that the store finds it on its first look.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        c.plant();
        DataStore::useFolder(dir.path());
        EXPECT_FALSE(store.bytes().has_value()) << c.name;
        store.save("[2]");
        store.flush();
        // exists() follows links and is false for a dangling one, so the link itself is asked
        // about as well.
        ASSERT_TRUE(aside().exists() || QFileInfo(aside()).isSymLink()) << c.name;
        c.expectAside();
        EXPECT_FALSE(QFileInfo(place).isSymLink()) << c.name;
        EXPECT_EQ(contents(place), QByteArray("[2]")) << c.name;
    }
}

TEST_F(DataStoreTest, PreferencesReadAtOnceAndWriteCoalescedOffTheCallersThread)
{
    const QString path = dir.filePath("defaults.json");
    Defaults::useFileBackend(path);
    Defaults &d = Defaults::shared();
    QSignalSpy changed(&d, &Defaults::changed);
    const int before = d.writeCount();
    CoalescedWriter::holdForTesting(true); // the file's writer waits: setValue must not
    for (int i = 1; i <= 20; ++i)
        d.setValue("count", i);
    EXPECT_EQ(d.intValue("count"), 20);
    EXPECT_EQ(changed.count(), 20); // announced synchronously, each change
    // Nothing is on disk yet, so the 20 read above came from memory.
    EXPECT_FALSE(QFile::exists(path));
    CoalescedWriter::holdForTesting(false);
    d.flush();
    EXPECT_EQ(d.writeCount() - before, 1);
    Defaults::useFileBackend(path);
    EXPECT_EQ(d.intValue("count"), 20);
}

TEST_F(DataStoreTest, ALinkAtThePreferencesFileIsSetAsideNotWrittenThrough)
{
    const QString path = dir.filePath("defaults.json");
    const QString target = dir.filePath("elsewhere.json");
    {
        // The inner block closes the file, and so flushes it, before the backend is pointed at the
        // link.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"language\": {\"string\": \"zh\"}}");
    }
    ASSERT_TRUE(QFile::link(target, path));
    Defaults::useFileBackend(path);
    EXPECT_FALSE(Defaults::shared().contains("language")); // not read through the link either
    Defaults::shared().setValue("language", QStringLiteral("en"));
    Defaults::shared().flush();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    // Had the save gone through the link, "en" would stand here.
    EXPECT_EQ(contents(target), QByteArray("{\"language\": {\"string\": \"zh\"}}"));
    ASSERT_EQ(asides("defaults.json").size(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(asides("defaults.json").first())).isSymLink());
    Defaults::useFileBackend(path);
    EXPECT_EQ(Defaults::shared().stringValue("language"), QStringLiteral("en"));
}

// A write that fails names its file to whoever tells the user, on every try.
TEST_F(DataStoreTest, AFailedWriteNamesItsFile)
{
    // The handler may be called on another thread than the test's, so the list is guarded on both
    // sides.
    QMutex lock;
    QStringList failed;
    CoalescedWriter::setFailureHandler([&](const QString &path) {
        QMutexLocker locked(&lock);
        failed << path;
    });
    // A folder that is a file: no account, root included, can write below it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("blocker/Things.json"));
    CoalescedWriter writer(path);
    writer.schedule([] { return QByteArray("[]"); });
    // Flushing between the two schedules keeps them from merging into one attempt, so two failures
    // are due.
    writer.flush();
    writer.schedule([] { return QByteArray("[1]"); });
    writer.flush();
    // A write that succeeds must add nothing to the list.
    CoalescedWriter fine(dir.filePath(QStringLiteral("Fine.json")));
    fine.schedule([] { return QByteArray("[]"); });
    fine.flush();
    // The handler refers to locals of this test and has to go before they do.
    CoalescedWriter::setFailureHandler({});
    QMutexLocker locked(&lock);
    EXPECT_EQ(failed, (QStringList{path, path}));
}
