#include "foundation/Defaults.h"
#include "platform/files/Quarantine.h"
#include "security/ArchiveRepair.h"
#include "security/OpenFixerModel.h"
#include "support/Await.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class OpenFixerTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }

    // A copy of a fixture archive in the temporary home's Downloads.
    QString fixture(const char *name)
    {
        const QString target = home.makeDir(QStringLiteral("Downloads")) + u'/' + QString::fromLatin1(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VESK_TEST_FIXTURES "/openFixer/") + QString::fromLatin1(name), target));
        return target;
    }

    void look(const QString &path)
    {
        model.inspect(path);
        ASSERT_TRUE(awaitQuiet());
    }
    void fix()
    {
        model.confirmFix();
        ASSERT_TRUE(awaitQuiet());
    }

    TempHome home;
    OpenFixerModel model;
};

} // namespace

TEST_F(OpenFixerTest, TheQuarantineMarkGoesOnlyOnceConfirmed)
{
    const QString app = home.makeDir(QStringLiteral("Downloads/Sketch.app"));
    const QString inner = home.makeFile(QStringLiteral("Downloads/Sketch.app/Contents/Info.plist"), 4);
    ASSERT_TRUE(platform::Quarantine::markForTests(app));
    ASSERT_TRUE(platform::Quarantine::markForTests(inner));

    EXPECT_FALSE(model.loadDroppedURL({}));
    EXPECT_EQ(model.phase(), QStringLiteral("idle"));
    ASSERT_TRUE(model.loadDroppedURL({QUrl::fromLocalFile(app)}));
    ASSERT_TRUE(awaitQuiet());
    EXPECT_EQ(model.phase(), QStringLiteral("app"));
    ASSERT_TRUE(model.canFix());
    EXPECT_EQ(model.fixTitle(), QStringLiteral("Remove Quarantine Mark"));
    EXPECT_TRUE(platform::Quarantine::isMarked(app)); // looking changes nothing

    fix();
    EXPECT_EQ(model.phase(), QStringLiteral("done"));
    EXPECT_FALSE(platform::Quarantine::isMarked(app));
    EXPECT_TRUE(platform::Quarantine::isMarked(inner)); // that item only

    // Without the mark nothing is offered.
    look(app);
    EXPECT_FALSE(model.canFix());
    EXPECT_FALSE(model.message().isEmpty());
}

TEST_F(OpenFixerTest, AGbkZipIsExtractedBesideItWithItsNamesRight)
{
    const QString zip = fixture("gbk-names.zip");
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    QDir().mkpath(downloads + QStringLiteral("/gbk-names")); // taken: the next free name is used
    look(zip);
    EXPECT_EQ(model.phase(), QStringLiteral("zip"));
    ASSERT_TRUE(model.canFix());
    EXPECT_EQ(model.names(), (QStringList{QStringLiteral("报告/说明.txt"), QStringLiteral("图片.txt")}));

    fix();
    EXPECT_EQ(model.phase(), QStringLiteral("done"));
    const QString folder = downloads + QStringLiteral("/gbk-names 2");
    QFile report(folder + QStringLiteral("/报告/说明.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), QByteArray("hello\n"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/图片.txt")));
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_TRUE(QDir(downloads + QStringLiteral("/gbk-names")).isEmpty());
    // No temporary folder is left behind.
    EXPECT_TRUE(
        QDir(downloads).entryList({QStringLiteral(".vesk-unzip-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// An archive whose data is damaged is offered (its names read), but its
// extraction fails: the page says so in its own language before the
// library's words, and leaves nothing beside the archive.
TEST_F(OpenFixerTest, AFailedExtractionIsToldInThePagesLanguage)
{
    const struct
    {
        const char *lang;
        const char *lead;
    } rows[] = {
        {"en", "Couldn't extract: "},
        {"zh", "没能解压："},
    };
    const QString zip = fixture("gbk-names.zip");
    {
        // One byte of the first entry's stored data, "hello", changed: its checksum no longer matches.
        QFile file(zip);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qsizetype at = file.readAll().indexOf("hello");
        ASSERT_GT(at, 0);
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write("j", 1), 1);
    }
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lang);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.lang));
        look(zip);
        ASSERT_TRUE(model.canFix());
        fix();
        EXPECT_NE(model.phase(), QStringLiteral("done"));
        EXPECT_TRUE(model.message().startsWith(QString::fromUtf8(row.lead))) << model.message().toStdString();
        EXPECT_GT(model.message().size(), QString::fromUtf8(row.lead).size());
        EXPECT_EQ(QDir(downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("gbk-names.zip")});
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

// Zip tools on Linux and the Mac store UTF-8 names without the entry's UTF-8
// flag: such names read fine and nothing is offered.
TEST_F(OpenFixerTest, UnflaggedUtf8NamesAreNotTakenForGbk)
{
    const QString zip = fixture("utf8-names.zip");
    look(zip);
    EXPECT_EQ(model.phase(), QStringLiteral("zip"));
    EXPECT_EQ(model.names(), (QStringList{QStringLiteral("报告/"), QStringLiteral("报告/说明.txt")}));
    EXPECT_FALSE(model.canFix());
    EXPECT_EQ(model.message(), QStringLiteral("Its names read fine; open it as usual"));
}

TEST_F(OpenFixerTest, WhatCannotBeFixedIsOnlyTold)
{
    const struct
    {
        const char *fixture;
        QString phase;
        QString message;
    } cases[] = {
        {"escape.zip", QStringLiteral("zip"),
         QStringLiteral("It has names that point outside its folder, so it is not extracted")},
        // GBK names, and a link to /etc or one climbing above the folder from sub/.
        {"gbk-link-absolute.zip", QStringLiteral("zip"),
         QStringLiteral("It has names that point outside its folder, so it is not extracted")},
        {"gbk-link-climbing.zip", QStringLiteral("zip"),
         QStringLiteral("It has names that point outside its folder, so it is not extracted")},
        {"archive.7z", QStringLiteral("notice"),
         QStringLiteral("RAR and 7z archives can't be extracted here; open them with an extractor app")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        look(fixture(c.fixture));
        EXPECT_EQ(model.phase(), c.phase);
        EXPECT_EQ(model.message(), c.message);
        EXPECT_FALSE(model.canFix());
        fix(); // nothing offered, nothing done
        EXPECT_EQ(model.phase(), c.phase);
    }
    const QStringList downloads = QDir(home.filePath(QStringLiteral("Downloads")))
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(downloads,
              (QStringList{QStringLiteral("archive.7z"), QStringLiteral("escape.zip"),
                           QStringLiteral("gbk-link-absolute.zip"), QStringLiteral("gbk-link-climbing.zip")}));
    // Asked to extract anyway, the archives with links leading out are refused.
    for (const char *name : {"gbk-link-absolute.zip", "gbk-link-climbing.zip"}) {
        SCOPED_TRACE(name);
        const ArchiveRepair::Outcome outcome =
            ArchiveRepair::extractAsGbk(home.filePath(QStringLiteral("Downloads/")) + QString::fromLatin1(name));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, QStringLiteral("It has names that point outside its folder, so it is not extracted"));
    }
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("Downloads")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              downloads);
}

// A link that stays inside the archive's folder is extracted as the link it is.
TEST_F(OpenFixerTest, ALinkInsideTheArchiveIsExtracted)
{
    const QString zip = fixture("gbk-link-inside.zip");
    look(zip);
    ASSERT_TRUE(model.canFix()) << model.message().toStdString();
    fix();
    EXPECT_EQ(model.phase(), QStringLiteral("done"));
    const QString folder = home.filePath(QStringLiteral("Downloads/gbk-link-inside"));
    const QFileInfo link(folder + QStringLiteral("/sub/报告"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), folder + QStringLiteral("/报告.txt"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("逃出.txt"))));
}

// An archive in a folder reached through a link (a Downloads kept on another
// disk) is extracted beside it like any other.
TEST_F(OpenFixerTest, AnArchiveInAFolderReachedThroughALinkIsExtracted)
{
    const QString real = home.makeDir(QStringLiteral("Data/Downloads"));
    ASSERT_TRUE(QFile::link(real, home.filePath(QStringLiteral("Incoming"))));
    const QString zip = home.filePath(QStringLiteral("Incoming/gbk-names.zip"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_TEST_FIXTURES "/openFixer/gbk-names.zip"), zip));
    look(zip);
    ASSERT_TRUE(model.canFix());
    fix();
    EXPECT_EQ(model.phase(), QStringLiteral("done")) << model.message().toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Incoming/gbk-names/报告/说明.txt"))));
    EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("gbk-names"), QStringLiteral("gbk-names.zip")}));
}
