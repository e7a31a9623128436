// The System Data page end to end in the main window, on a fixture home with
// two phone backups, a fake tmutil listing two local snapshots and a fake
// administrator shell: Analyze, look at the tiers, open each dialog, move a
// backup to the Trash and see its row go and the review total drop. Keeps a
// picture of each state in both languages.
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "foundation/StorageWalk.h"
#include "storage/StoragePages.h"
#include "support/FakeAdminShell.h"
#include "support/FakeSystemStatus.h"
#include "support/FakeTools.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

// The page's model is made once per process and keeps what it measured: an
// earlier test's measurement is forgotten, as a model that never measured has
// nothing.
class SystemDataModelTestAccess
{
public:
    static void forgetMeasurement(SystemDataModel &model)
    {
        model.setResult({});
        model.setMeasured(false);
    }
};

namespace {

void savePictures(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicturesInBothLanguages(window, SceneItems::screensDir(QStringLiteral("systemdata")), name);
}

QQuickItem *item(QQuickWindow *window, const QString &key)
{
    return SceneItems::findItem(window->contentItem(), key);
}

// Scrolls the page so that the item `key` names sits in the window, then
// clicks it.
void clickInView(QQuickWindow *window, const QString &key)
{
    QQuickItem *target = item(window, key);
    ASSERT_NE(target, nullptr) << key.toStdString();
    for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        const QPointF inFlickable = target->mapToItem(up, QPointF(0, target->height() / 2));
        const qreal contentY = up->property("contentY").toReal();
        const qreal maxY = std::max<qreal>(up->property("contentHeight").toReal() - up->height(), 0);
        up->setProperty("contentY", std::clamp<qreal>(contentY + inFlickable.y() - up->height() / 2, 0, maxY));
        break;
    }
    SceneItems::settle();
    SceneItems::click(window, window->contentItem(), key);
}

void writeInfo(const QString &folder, const QByteArray &name)
{
    QFile file(folder + QStringLiteral("/Info.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>Device Name</key><string>"
               + name
               + "</string>"
                 "<key>Last Backup Date</key><date>2025-03-01T10:00:00Z</date></dict></plist>");
}

// Keeps a variable set for the life of the guard.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(SystemDataPage, AnalyzeTiersDialogsAndRemovingABackup)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    memory.swap = {2000000000, 1200000000};
    FakeAdminShell::Scope shell;
    FakeTools tools;
    tools.add(QStringLiteral("tmutil"),
              "echo 'Snapshot dates for disk /:'; echo 2025-03-01-101010; echo 2025-03-02-101010");
    // The per-user temporary folders live in the fixture too.
    ScopedVariable temp("TMPDIR", home.makeDir(QStringLiteral("private/var/folders/xy/T")).toUtf8());
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));

    const QString backups = QStringLiteral("Library/Application Support/MobileSync/Backup/");
    home.makeFile(backups + "00008101-A/Manifest.db", 3000000);
    home.makeFile(backups + "00008101-B/Manifest.db", 1200000);
    writeInfo(home.filePath(backups + "00008101-A"), "Ada's iPhone");
    writeInfo(home.filePath(backups + "00008101-B"), "iPad");
    home.makeFile(QStringLiteral("Library/Application Support/Slack/blob"), 5000000);
    home.makeFile(QStringLiteral("Library/Logs/app.log"), 700000);
    home.makeFile(QStringLiteral("Library/Developer/Xcode/DerivedData/x"), 4000000);
    home.makeFile(QStringLiteral("Library/Containers/com.tencent.xinWeChat/data"), 6000000);
    home.makeFile(QStringLiteral("Library/Mail/V10/mbox"), 900000);
    home.makeFile(QStringLiteral("private/var/folders/xy/T/scratch"), 800000);

    // Without Full Disk Access the caches could not be read at all. Root reads
    // through permission bits, so the page's measurement is told so.
    SystemDataModel &model = *StoragePages::shared().systemData();
    SystemDataModelTestAccess::forgetMeasurement(model);
    model.setMeasure([] {
        SystemDataResult result = SystemDataResult::measure();
        for (SystemDataPart &part : result.parts) {
            if (part.id == QStringLiteral("caches")) {
                part.bytes = 0;
                part.unreadable = true;
            }
        }
        return result;
    });

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::systemData);
    SceneItems::settle();
    ASSERT_NE(item(window, QStringLiteral("page_systemData")), nullptr);
    ASSERT_NE(item(window, QStringLiteral("systemDataStart")), nullptr);
    savePictures(window, QStringLiteral("start"));

    SceneItems::click(window, window->contentItem(), QStringLiteral("Analyze"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.measured() && !model.running(); }, 30000));
    SceneItems::settle();
    ASSERT_EQ(model.result().backups.size(), 2);
    EXPECT_EQ(model.result().snapshots.size(), 2);
    EXPECT_NE(item(window, QStringLiteral("section_safe")), nullptr);
    EXPECT_NE(item(window, QStringLiteral("section_review")), nullptr);
    EXPECT_NE(item(window, QStringLiteral("section_auto")), nullptr);
    EXPECT_NE(item(window, QStringLiteral("Needs access")), nullptr);
    EXPECT_NE(item(window, QStringLiteral("openFullDiskAccessButton")), nullptr);
    EXPECT_NE(item(window, QStringLiteral("snapshotRow")), nullptr);
    savePictures(window, QStringLiteral("tiers"));

    const PhoneBackup first = model.result().backups.first();
    const QString deleteFirst = QStringLiteral("deleteBackup_") + first.name;

    // The snapshot dialog, then cancelled.
    clickInView(window, QStringLiteral("deleteSnapshotsButton"));
    ASSERT_TRUE(model.confirmSnapshots());
    savePictures(window, QStringLiteral("snapshotDialog"));
    SceneItems::click(window, window->contentItem(), QStringLiteral("Cancel"));
    EXPECT_FALSE(model.confirmSnapshots());
    EXPECT_TRUE(shell->lines.isEmpty());

    // The backup dialog worded for good, then cancelled.
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    clickInView(window, deleteFirst);
    ASSERT_TRUE(model.backupToDelete().has_value());
    EXPECT_NE(item(window, QStringLiteral("Delete Permanently")), nullptr);
    savePictures(window, QStringLiteral("backupDialogPermanent"));
    SceneItems::click(window, window->contentItem(), QStringLiteral("Cancel"));
    EXPECT_FALSE(model.backupToDelete().has_value());
    EXPECT_TRUE(QFileInfo::exists(first.url));

    // To the Trash: the row goes and the review total drops by its size.
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    const qint64 reviewBefore = model.result().tierBytes(SystemDataTier::review);
    const qint64 phoneBefore = [&] {
        for (const SystemDataPart &part : model.result().parts)
            if (part.id == QStringLiteral("phone"))
                return part.bytes.value_or(0);
        return qint64(0);
    }();
    clickInView(window, deleteFirst);
    ASSERT_NE(item(window, QStringLiteral("Move to Trash")), nullptr);
    savePictures(window, QStringLiteral("backupDialogTrash"));
    SceneItems::click(window, window->contentItem(), QStringLiteral("Move to Trash"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.busy() && !model.message().isEmpty(); }, 30000));
    SceneItems::settle();
    EXPECT_FALSE(QFileInfo::exists(first.url));
    EXPECT_TRUE(
        model.message().startsWith(QStringLiteral("The \"") + first.name + QStringLiteral("\" backup is in the Trash")))
        << model.message().toStdString();
    EXPECT_EQ(item(window, deleteFirst), nullptr);
    EXPECT_EQ(model.result().backups.size(), 1);
    EXPECT_EQ(model.result().tierBytes(SystemDataTier::review), reviewBefore - std::min(phoneBefore, first.bytes));
    EXPECT_NE(item(window, QStringLiteral("systemDataMessage")), nullptr);
    savePictures(window, QStringLiteral("message"));

    // The foot of the page: the note and the Full Disk Access hint.
    QQuickItem *open = item(window, QStringLiteral("openFullDiskAccessButton"));
    ASSERT_NE(open, nullptr);
    for (QQuickItem *up = open->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable")) {
            up->setProperty("contentY", std::max<qreal>(up->property("contentHeight").toReal() - up->height(), 0));
            break;
        }
    }
    savePictures(window, QStringLiteral("footer"));

    StorageWalk::pool().waitForDone();
    model.setMeasure(&SystemDataResult::measure);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
