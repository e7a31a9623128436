/*
 * Follows a prepared update through its receipt on disk: written when a preparation succeeds, read
 * back by a later updater, and rejected when it no longer fits. The manifest is answered inside
 * `check`, but the preparation's callback is held in `answer`, so an updater stays in the
 * downloading phase until the test calls it. `answer` may be called only after a check has started
 * a preparation. Updaters made in one test share the same folder, which is how one finds what
 * another left.
 */
#include "product/Updater.h"

#include "foundation/Defaults.h"
#include "product/UpdaterSettings.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Phase = Updater::Phase;

// Has the form of a real stage name, 36 characters in capitals, so rows using it are not rejected
// for the name.
const QString stageName = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

UpdateManifest offered(const QString &build = QStringLiteral("241"))
{
    return {
        QStringLiteral("2.4.1"), build, QStringLiteral("/a.zip"), QString(64, u'b'), 1000, std::nullopt, std::nullopt};
}

// Preparations answered by the test, receipts written by hand in a temporary
// cache folder, and a validator that accepts every bundle.
class UpdaterPreparedTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }

    // Each preparation adds its stage to `stages` but overwrites `answer`, so only the latest one
    // can be answered.
    std::unique_ptr<Updater> makeUpdater()
    {
        Updater::Options options;
        options.manifestLoader = [this](std::function<void(Updater::ManifestResult)> done) { done(served); };
        options.packagePreparer = [this](const UpdateManifest &, const QString &stage,
                                         std::function<void(Updater::PreparedResult)> done) {
            stages << stage;
            answer = std::move(done);
        };
        options.bundleValidator = [](const QString &, const UpdateManifest &) -> std::optional<UpdateError> {
            return std::nullopt;
        };
        options.downloadRoot = root();
        options.bundleInfo = {{QStringLiteral("CFBundleVersion"), QStringLiteral("240")}};
        return std::make_unique<Updater>(std::move(options));
    }

    QString root() const { return home.filePath(QStringLiteral("Library/Caches/com.zemu.dravelin/Updates")); }

    // Stores the stage name just as given, which lets a test record one that leads out of the
    // folder. The folder is created first because no updater may have run yet. A failed assertion
    // leaves only this helper, not the calling test.
    void writeReceipt(const QString &stage, const UpdateManifest &manifest)
    {
        QDir().mkpath(root());
        QFile file(root() + QStringLiteral("/prepared.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"manifest", manifest.toJson()}, {"stage", stage}}).toJson());
    }

    TempHome home;
    UpdateManifest served = offered();
    QStringList stages;
    std::function<void(Updater::PreparedResult)> answer;
};

} // namespace

TEST_F(UpdaterPreparedTest, PreparedUpdateIsRecordedAndRestoredAfterARelaunch)
{
    {
        // This updater is destroyed at the end of the block, so the second one has nothing but the
        // disk to restore from.
        auto updater = makeUpdater();
        updater->check(false);
        ASSERT_EQ(updater->phase(), Phase::downloading);
        const QString stage = stages.value(0);
        // A name equal to its own upper-case form has no small letters, and 36 characters are the
        // 32 digits and 4 hyphens of a UUID without braces.
        EXPECT_EQ(QFileInfo(stage).fileName(), QFileInfo(stage).fileName().toUpper());
        EXPECT_EQ(QFileInfo(stage).fileName().size(), 36);
        // Opening the file is enough to create it. It stands for the downloaded archive, whose
        // removal is checked once the preparation has succeeded.
        QFile(stage + QStringLiteral("/update.zip")).open(QIODevice::WriteOnly);
        QDir().mkpath(stage + QStringLiteral("/unpacked/Pemmo.app"));
        answer(stage + QStringLiteral("/unpacked/Pemmo.app"));
        EXPECT_EQ(updater->phase(), Phase::ready);
        EXPECT_FALSE(QFile::exists(stage + QStringLiteral("/update.zip")));
        QFile receipt(root() + QStringLiteral("/prepared.json"));
        ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(receipt.readAll()).object();
        // The receipt holds the folder's name, not its full path, and the manifest must survive
        // the trip through JSON unchanged.
        EXPECT_EQ(json.value(QStringLiteral("stage")).toString(), QFileInfo(stage).fileName());
        EXPECT_EQ(UpdateManifest::fromJson(json.value(QStringLiteral("manifest")).toObject()), offered());
    }
    auto relaunched = makeUpdater();
    // No check is made here: phase and manifest come from the receipt alone, and the user is not
    // prompted.
    relaunched->restorePrepared();
    EXPECT_EQ(relaunched->phase(), Phase::ready);
    EXPECT_EQ(relaunched->latest(), offered());
    EXPECT_TRUE(relaunched->preparedApp().endsWith(QStringLiteral("/unpacked/Pemmo.app")));
    EXPECT_FALSE(relaunched->prompt());
}

TEST_F(UpdaterPreparedTest, FailedOrCancelledPreparationRemovesItsStage)
{
    struct Case
    {
        bool cancel;
        std::optional<UpdateError> error;
        Phase phase;
        QString text;
    };
    // A message is shown as it is, while a file error gets "Update failed: " in front. Cancelling
    // is not a failure, whether the preparation reports it or the user asks for it, so both end
    // idle without a text. The last row needs no error because `answer` is not called with one.
    const Case cases[] = {
        {false, UpdateError::message("x", "Update failed verification and was not installed"), Phase::failed,
         QStringLiteral("Update failed verification and was not installed")},
        {false, UpdateError::file(QStringLiteral("Disk full")), Phase::failed,
         QStringLiteral("Update failed: Disk full")},
        {false, UpdateError::cancelled(), Phase::idle, QString()},
        {true, std::nullopt, Phase::idle, QString()},
    };
    for (const Case &c : cases) {
        // Cleared in each round so that `stages[0]` belongs to this round's updater.
        stages.clear();
        auto updater = makeUpdater();
        updater->check(true);
        ASSERT_EQ(stages.size(), 1);
        // The folder exists before the preparation answers, so its absence below shows that it was
        // removed.
        ASSERT_TRUE(QFileInfo(stages[0]).isDir());
        if (c.cancel)
            updater->cancelPreparation();
        else
            answer(*c.error);
        EXPECT_EQ(updater->phase(), c.phase) << c.text.toStdString();
        EXPECT_EQ(updater->failureText(), c.text);
        EXPECT_FALSE(QFileInfo::exists(stages[0]));
        // A preparation's late answer after its cancellation changes nothing.
        if (c.cancel) {
            answer(QStringLiteral("/elsewhere/Pemmo.app"));
            EXPECT_EQ(updater->phase(), Phase::idle);
        }
    }
}

TEST_F(UpdaterPreparedTest, RestorationRejectsReceiptsSilently)
{
    struct Case
    {
        const char *name;
        QString stage;
        bool makeStage;
        bool skip;
        bool receiptStays;
        bool stageStays;
    };
    // A name that climbs out is refused without touching anything, so receipt and folder both
    // stay. A skipped build loses its receipt and its stage, and a receipt whose stage is gone is
    // removed.
    const Case cases[] = {
        {"stage climbing out", QStringLiteral("../../Outside"), false, false, true, true},
        {"skipped build", stageName, true, true, false, false},
        {"stage gone", stageName, false, false, false, false},
    };
    // Two steps up from `Updates` lead to `Library/Caches`, so the first row's stage resolves to
    // this folder. It holds an application, so a missing bundle cannot be the reason for the
    // refusal.
    const QString outside = home.makeDir(QStringLiteral("Library/Caches/Outside/unpacked/Pemmo.app"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stage = root() + u'/' + c.stage;
        if (c.makeStage)
            QDir().mkpath(stage + QStringLiteral("/unpacked/Pemmo.app"));
        if (c.skip)
            UpdaterSettings::updateSkippedBuild.set(QStringLiteral("241"));
        // Opening for writing truncates, so this replaces the receipt that the first row leaves
        // behind.
        writeReceipt(c.stage, offered());
        auto updater = makeUpdater();
        updater->restorePrepared();
        EXPECT_EQ(updater->phase(), Phase::idle);
        EXPECT_FALSE(updater->latest());
        EXPECT_EQ(QFile::exists(root() + QStringLiteral("/prepared.json")), c.receiptStays);
        EXPECT_EQ(QFileInfo::exists(stage), c.stageStays);
        // Without the reset the last row would be rejected for its skipped build and not for its
        // missing stage.
        UpdaterSettings::updateSkippedBuild.reset();
    }
    EXPECT_TRUE(QFileInfo::exists(outside));
}
