// The external drives card on the space map page: its states drawn from a
// model the test fills (a USB drive, an SD card, a network volume and a disk
// image at different fills; the lookup line; boxes with an application, a
// shell, Spotlight and a background process, and an empty box), kept as
// pictures in both languages; and the whole road offscreen with a real
// mount: the drive appears with its toast, the eject fails because a child
// process sits in it, the box names it, Quit ends it, the drive ejects, the
// toast says so and the row goes.
#include "app/Messages.h"
#include "app/ShellWiring.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "platform/desktop/Workspace.h"
#include "platform/volumes/VolumeWatch.h"
#include "storage/DiskMapModel.h"
#include "storage/ExternalDrives.h"
#include "support/FakeTools.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/ScratchMount.h"
#include "support/ScriptedVolumes.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

// Puts the model into the states the pictures show.
class ExternalDrivesTestAccess
{
public:
    // checking and the keys of blockers are drive urls. A key with an empty list still means a
    // box, drawn empty; a drive without a key has no box.
    static void set(ExternalDrives &model, const QList<ExternalDrive> &drives, const QSet<QString> &checking,
                    const QHash<QString, QList<DriveBlocker>> &blockers)
    {
        model.setDrives(drives);
        model.setChecking(checking);
        model.setBlockers(blockers);
    }
};

namespace {

using SceneItems::click;
using SceneItems::findItem;

// Decimal gigabytes, 1000 and not 1024 to the step. LL keeps products in 64 bits: 1000 * kGB is
// 10^12, far beyond a 32-bit int.
constexpr qint64 kGB = 1000LL * 1000 * 1000;

// Hosts the real DiskMapView. The two required properties must be given at creation, or no window
// is made; the alias lets the tests reach the view from C++. The disk's total and free space are
// fixed here, so the pictures don't change with the disk of the host.
const char *kWindow = R"(
    import QtQuick
    import QtQuick.Window
    import Vesk.Design
    import Vesk.Storage
    Window {
        width: 1100; height: 860; visible: true
        color: Theme.palette.background
        property alias view: view
        required property ExternalDrives testDrives
        required property DiskMapModel testMap
        DiskMapView { id: view; anchors.fill: parent; map: testMap; drives: testDrives
                      diskTotal: 494384795648; diskFree: 161061273600 }
    })";

// The url is built from the name, so names must differ within a list: the url is the key for the
// checking and blocker states.
ExternalDrive drive(const char *name, ExternalDrive::Kind kind, qint64 total, double used, bool ejectable = true,
                    bool readOnly = false)
{
    ExternalDrive d;
    d.url = QStringLiteral("/media/tester/") + QString::fromUtf8(name);
    d.name = QString::fromUtf8(name);
    d.kind = kind;
    d.total = total;
    // used is a share from 0 to 1: 64 GB at 0.75 leaves 16 GB free. A total of 0 gives 0 free
    // whatever the share.
    d.free = qint64(double(total) * (1 - used));
    d.ejectable = ejectable;
    d.readOnly = readOnly;
    return d;
}

// Puts itself in as the workspace while it lives and takes itself out at the end, so clicks that
// open a folder are written down here and nothing opens on the host. The hook holds one workspace,
// so two of these must not overlap.
class NoWorkspace : public platform::Workspace
{
public:
    NoWorkspace() { install(this); }
    ~NoWorkspace() override { install(nullptr); }
    bool openURL(const QUrl &url) const override
    {
        opened.append(url);
        return true;
    }
    // mutable because openURL is const and still has to record.
    mutable QList<QUrl> opened;
};

} // namespace

TEST(ExternalDrivesCard, StatesInBothLanguages)
{
    TempHome home;
    home.makeFile("Documents/report.pdf", 64 * 1024);
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    ScriptedVolumes volumes; // nothing attached behind the model
    NoWorkspace workspace;

    QmlWarnings warnings;
    QQmlEngine engine;
    // Lets the Vesk modules imported by kWindow be found among the application's resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The source is the string; the url is its base address and the name that error messages give.
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/test/ExternalDrivesCardTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    const QString folder = SceneItems::screensDir(QStringLiteral("drives"));

    using Kind = ExternalDrive::Kind;
    // One drive of each kind, with edge cases among them: a read-only image, and a camera with no
    // known size that can't be ejected.
    const QList<ExternalDrive> drives{
        drive("Photos Backup", Kind::usb, 1000 * kGB, 0.5),
        drive("CANON_SD", Kind::sdCard, 64 * kGB, 0.75),
        drive("Team Share", Kind::network, 4000 * kGB, 0.95),
        drive("Installer", Kind::diskImage, 2 * kGB, 0.3, true, true),
        drive("Old Camera", Kind::other, 0, 0, false),
    };
    auto blocker = [](qint32 pid, const QString &name, DriveBlocker::Kind kind) {
        return DriveBlocker{pid, name, kind, std::nullopt};
    };

    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(lang);
        // Made anew for each language and declared before root, so the window, which holds
        // pointers to both, is destroyed first.
        ExternalDrives model;
        DiskMapModel map;
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{QStringLiteral("testDrives"), QVariant::fromValue(&model)},
                                                   {QStringLiteral("testMap"), QVariant::fromValue(&map)}}));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        ASSERT_NE(window, nullptr);
        auto *view = root->property("view").value<QQuickItem *>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // No drive: the card takes no room.
        SceneItems::settle();
        EXPECT_EQ(findItem(view, QStringLiteral("externalDrivesCard")), nullptr);

        ExternalDrivesTestAccess::set(model, drives, {}, {});
        SceneItems::settle();
        ASSERT_NE(findItem(view, QStringLiteral("externalDrivesCard")), nullptr);
        QQuickItem *camera = findItem(view, QStringLiteral("externalDrive_Old Camera"));
        ASSERT_NE(camera, nullptr);
        // Searched inside the camera's row, because the rows of other drives have a button with
        // the same name.
        EXPECT_EQ(findItem(camera, QStringLiteral("driveEject")), nullptr); // not ejectable
        // Being read-only doesn't take the Eject button away: this image can't be written to but
        // can be ejected.
        EXPECT_NE(findItem(findItem(view, QStringLiteral("externalDrive_Installer")), QStringLiteral("driveEject")),
                  nullptr);
        SceneItems::savePicture(window, folder, QStringLiteral("drives") + suffix);
        // The location menu lists each drive after the fixed places.
        auto *menu = view->findChild<QObject *>(QStringLiteral("diskMapLocationMenu"));
        ASSERT_NE(menu, nullptr);
        // Four places, then five drives, then two more entries: 11 in all, with the drives at
        // indexes 4 to 8.
        EXPECT_EQ(menu->property("count").toInt(), 4 + drives.size() + 2);
        for (qsizetype i = 0; i < drives.size(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, int(4 + i)));
            ASSERT_NE(item, nullptr);
            // pick takes the Chinese text first and the English second, and follows the language
            // set at the top of the loop.
            EXPECT_EQ(item->property("text").toString(), Lang::pick("外接：", "External: ") + drives[i].name);
        }

        // Only the first of the two drives is being checked, so the picture shows a row with the
        // lookup line beside one without it.
        ExternalDrivesTestAccess::set(model, drives.mid(0, 2), {drives[0].url}, {});
        SceneItems::settle();
        EXPECT_NE(findItem(view, QStringLiteral("driveChecking")), nullptr);
        SceneItems::savePicture(window, folder, QStringLiteral("checking") + suffix);

        using BK = DriveBlocker::Kind;
        // The first drive gets one blocker of each kind used here. Pids 311 to 314 are made up and
        // serve only to find the rows; the "own" entry carries the real pid of this test. The
        // second drive has an empty list, which gives the empty box.
        ExternalDrivesTestAccess::set(
            model, drives.mid(0, 2), {},
            {{drives[0].url,
              {blocker(311, QStringLiteral("Preview"), BK::app),
               blocker(qint32(QCoreApplication::applicationPid()), QStringLiteral("Pemmo"), BK::own),
               blocker(312, QStringLiteral("Spotlight"), BK::spotlight),
               blocker(313, Lang::pick("终端命令行", "Terminal shell"), BK::shell),
               blocker(314, QStringLiteral("rsync"), BK::background)}},
             {drives[1].url, {}}});
        SceneItems::settle();
        QQuickItem *usbRow = findItem(view, QStringLiteral("externalDrive_Photos Backup"));
        ASSERT_NE(usbRow, nullptr);
        // Quit only for applications and background processes.
        for (const auto &[pid, quit] : QList<QPair<int, bool>>{{311, true}, {312, false}, {313, false}, {314, true}}) {
            QQuickItem *row = findItem(usbRow, QStringLiteral("blocker_%1").arg(pid));
            ASSERT_NE(row, nullptr) << pid;
            EXPECT_EQ(findItem(row, QStringLiteral("blockerQuit")) != nullptr, quit) << pid;
        }
        SceneItems::savePicture(window, folder, QStringLiteral("blockers") + suffix);
        // Dismiss drops the box.
        click(window, findItem(view, QStringLiteral("externalDrive_CANON_SD")), QStringLiteral("blockersDismiss"));
        // The key itself must go, since a key with an empty list would still draw the box.
        EXPECT_FALSE(model.blockers().contains(drives[1].url));
        // Explore maps the drive below; the folder button opens it.
        click(window, findItem(view, QStringLiteral("externalDrive_CANON_SD")), QStringLiteral("driveExplore"));
        // One element in the path means that the map starts at the drive itself, not at a folder
        // above or below it.
        EXPECT_EQ(map.path(), QStringList{QStringLiteral("/media/tester/CANON_SD")});
        click(window, findItem(view, QStringLiteral("externalDrive_CANON_SD")), QStringLiteral("driveFinder"));
        // last() must not be called on an empty list.
        ASSERT_FALSE(workspace.opened.isEmpty());
        EXPECT_EQ(workspace.opened.last(), QUrl::fromLocalFile(QStringLiteral("/media/tester/CANON_SD")));

        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    }
}

TEST(ExternalDrivesCard, MountEjectBlockedQuitAndEjectedEndToEnd)
{
    // Mounting and unmounting are refused to ordinary users, so elsewhere the test counts as
    // skipped, not as failed.
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    QTemporaryDir media;
    const QString point = QDir(media.path()).filePath(QStringLiteral("Stick"));
    // The folder has to exist before something can be mounted on it.
    ASSERT_TRUE(QDir().mkpath(point));

    ScriptedVolumes volumes;
    volumes.roots = {media.path()};
    // The real unmount: refused while a process sits in the volume.
    volumes.eject = [](const QString &path) -> std::optional<QString> {
        // Flags of 0 ask for a plain unmount, which fails while the volume is in use; a lazy one
        // would detach it anyway and leave nothing to block. An empty result means success, a text
        // is the reason for the failure.
        if (::umount2(QFile::encodeName(path).constData(), 0) == 0)
            return std::nullopt;
        return QString::fromLocal8Bit(std::strerror(errno));
    };
    FakeTools tools;
    // Lies beside the mount point and not in it, so the mount doesn't hide it and the file itself
    // doesn't hold the drive.
    const QString pidFile = QDir(media.path()).filePath(QStringLiteral("holders"));
    // Prints a "p" line and a "c" line for each listed process still alive: pid 4711 gives "p4711"
    // and "csleep". The third field of /proc/<pid>/stat is the state; Z is a process that has
    // ended but isn't collected yet, and counting it would keep the drive blocked after Quit.
    // Without the pid file nothing is printed.
    tools.add(QStringLiteral("lsof"),
              QStringLiteral("for pid in $(cat '%1' 2>/dev/null); do\n"
                             "  state=$(cut -d' ' -f3 /proc/$pid/stat 2>/dev/null)\n"
                             "  [ -n \"$state\" ] && [ \"$state\" != Z ] && printf 'p%s\\ncsleep\\n' $pid\n"
                             "done\n")
                  .arg(pidFile)
                  .toUtf8());

    ExternalDrives model;
    Messages &messages = Messages::shared();
    // Connected before the model starts, so the toast for the new drive can't be missed.
    ShellWiring::connectFeedback(model, messages);
    DiskMapModel map;
    QmlWarnings warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/test/ExternalDrivesFlowTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("testDrives"), QVariant::fromValue(&model)},
                                               {QStringLiteral("testMap"), QVariant::fromValue(&map)}}));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    ASSERT_NE(window, nullptr);
    auto *view = root->property("view").value<QQuickItem *>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Started before the mount, so the drive counts as newly plugged in and not as one that was
    // there from the beginning.
    model.start();
    SceneItems::settle();

    // Plugged in: the watch sees the mount, the row and the toast appear.
    platform::VolumeFacts &facts = volumes.add(QStringLiteral("Stick"));
    // facts refers to the entry inside volumes, so this changes what the model will read. Path and
    // device must be in place before the mount, because the mount is what sets off the reading.
    facts.path = point;
    volumes.devices.insert(point, {QStringLiteral("usb"), QStringLiteral("Flash Disk")});
    ScratchMount mount(point);
    ASSERT_TRUE(mount.mounted());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return findItem(view, QStringLiteral("externalDrive_Stick")) != nullptr; }, 30000));
    // The line below dereferences the optional, so an empty one has to stop the test here.
    ASSERT_TRUE(messages.toast().has_value());
    EXPECT_EQ(messages.toast()->title, QStringLiteral("“Stick” connected"));

    // A process works inside the drive: the eject fails and the box names it.
    QProcess holder;
    // A working directory inside the volume is enough to make the unmount fail; no open file is
    // needed.
    holder.setWorkingDirectory(point);
    holder.start(QStringLiteral("/bin/sleep"), {"60"});
    ASSERT_TRUE(holder.waitForStarted());
    // The pid is known only after the start, and the file must be complete before Eject is
    // clicked, because the lookup that follows reads it through the fake lsof.
    QFile pids(pidFile);
    ASSERT_TRUE(pids.open(QIODevice::WriteOnly));
    pids.write(QByteArray::number(holder.processId()));
    pids.close();
    click(window, findItem(view, QStringLiteral("externalDrive_Stick")), QStringLiteral("driveEject"));
    const QString row = QStringLiteral("blocker_%1").arg(holder.processId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(view, row) != nullptr; }, 30000));
    EXPECT_EQ(messages.toast()->title, QStringLiteral("Couldn't eject “Stick”"));
    // "sleep" is the name from the "c" line of the fake lsof.
    EXPECT_EQ(messages.toast()->detail, QStringLiteral("In use by sleep. Quit them from the Space Map"));
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("drives")), QStringLiteral("flow-busy-en"));

    // Quit ends it; nothing is left, so the drive ejects and its row goes.
    // The watch of the mounts can drop the row before the eject's own answer
    // (and its toast) is back: both are waited for.
    click(window, findItem(view, row), QStringLiteral("blockerQuit"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return model.drives().isEmpty() && messages.toast()
                   && messages.toast()->title == QStringLiteral("“Stick” ejected");
        },
        30000));
    // QProcess learns of the end only when events are handled or waited for. The state is looked
    // at first because waitForFinished returns false for a process already known to have ended.
    EXPECT_TRUE(holder.state() == QProcess::NotRunning || holder.waitForFinished(5000));
    EXPECT_EQ(messages.toast()->title, QStringLiteral("“Stick” ejected"));
    EXPECT_EQ(messages.toast()->detail, QStringLiteral("You can unplug it now"));
    SceneItems::settle();
    // This was the only drive, so the whole card goes and not just the row.
    EXPECT_EQ(findItem(view, QStringLiteral("externalDrivesCard")), nullptr);
    // Asks for the mount points themselves, so a row that vanished from the model alone wouldn't
    // pass.
    EXPECT_FALSE(platform::VolumeWatch::mountPoints().contains(point));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    // The messages are shared by the whole process; a toast left here would show up in a later
    // test.
    messages.setToast(std::nullopt);
}
