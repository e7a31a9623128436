// The launch items page on a Linux home: autostart entries switched through
// the user's own copy (the system's entries never edited), the user's systemd
// units through a fake systemctl that keeps the unit links and an "active"
// list, and what the page tells afterwards.
#include "apps/LoginItemsModel.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// enable/disable keep the default target's link; is-active reads a list. As
// systemctl does, enabling a unit without an [Install] section warns,
// succeeds and links nothing.
const QByteArray kFakeSystemctl = R"(dir=$(dirname "$0")
echo "$@" >> "$dir/calls"
[ "$1" = "--user" ] || exit 2
units="$VESK_TEST_HOME/.config/systemd/user"
case "$2" in
  enable) [ -f "$dir/refuse" ] && { echo "Failed to enable unit: Unit $3 does not exist." >&2; exit 1; }
    grep -qxF "[Install]" "$units/$3" || { echo "The unit files have no installation config (WantedBy=," >&2; exit 0; }
    mkdir -p "$units/default.target.wants"; ln -sf "$units/$3" "$units/default.target.wants/$3"; exit 0 ;;
  disable) rm -f "$units/default.target.wants/$3"; exit 0 ;;
  is-active) grep -qxF "$3" "$dir/active" 2>/dev/null; exit $? ;;
esac
exit 1)";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LinuxLoginItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        tools.add(QStringLiteral("systemctl"), kFakeSystemctl);
    }
    void write(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void addUnit(const QString &name, bool enabled, bool active, bool installable = true)
    {
        const QString units = home.filePath(".config/systemd/user");
        write(units + '/' + name, QByteArray("[Service]\nExecStart=/usr/bin/true\n")
                                      + (installable ? "[Install]\nWantedBy=default.target\n" : ""));
        if (enabled) {
            QDir().mkpath(units + "/default.target.wants");
            QFile::link(units + '/' + name, units + "/default.target.wants/" + name);
        }
        if (active) {
            QFile f(tools.path() + "/active");
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(name.toUtf8() + '\n');
        }
    }
    QStringList calls() const
    {
        return QString::fromUtf8(readAll(tools.path() + "/calls")).split(u'\n', Qt::SkipEmptyParts);
    }
    void scan() { awaitFinished(model.rescan()); }
    LaunchItem item(const QString &label) const
    {
        for (const LaunchItem &i : model.items())
            if (i.label == label)
                return i;
        ADD_FAILURE() << "no item " << label.toStdString();
        return {};
    }
    QVariantMap row(const QString &label) const
    {
        for (const QVariant &group : model.groupRows())
            for (const QVariant &entry : group.toMap().value("items").toList())
                if (entry.toMap().value("label") == label)
                    return entry.toMap();
        return {};
    }

    TempHome home{TempHome::LinuxLayout{}};
    FakeTools tools;
    FakeAdminShell::Scope admin;
    LoginItemsModel model;
};

} // namespace

TEST_F(LinuxLoginItemsTest, AutostartEntriesSwitchInTheUsersOwnCopy)
{
    const QString tray = home.filePath(".config/autostart/tray.desktop");
    const QString system = home.systemPath("/etc/xdg/autostart/updates.desktop");
    const QByteArray systemText = "[Desktop Entry]\nName=Updates\nExec=upd\n";
    write(tray, "[Desktop Entry]\nName=Tray\nExec=tray\n");
    write(system, systemText);
    scan();
    FeedbackSpy toasts(&model, Feedback::Kind::toast);

    struct Step
    {
        const char *label;
        QString copy;     // the user's entry after the switch
        bool disabledNow; // as the rescan reads it
        const char *journal;
    } steps[] = {
        {"Tray", tray, true, "Turned off startup item Tray"},
        {"Tray", tray, false, "Re-enabled startup item Tray"},
        {"Updates", home.filePath(".config/autostart/updates.desktop"), true, "Turned off startup item Updates"},
        {"Updates", home.filePath(".config/autostart/updates.desktop"), false, "Re-enabled startup item Updates"},
    };
    for (const Step &s : steps) {
        awaitFinished(model.toggle(item(s.label)));
        const QByteArray text = readAll(s.copy);
        EXPECT_TRUE(text.contains(s.disabledNow ? "Hidden=true" : "Hidden=false")) << s.journal;
        EXPECT_EQ(item(s.label).isDisabled, s.disabledNow) << s.journal;
        EXPECT_EQ(Journal::load().first().title, QString::fromUtf8(s.journal));
    }
    // The user's copy now stands for the system's entry; the system's file
    // never changed, no password was asked, nothing went wrong.
    EXPECT_EQ(item("Updates").url, home.filePath(".config/autostart/updates.desktop"));
    EXPECT_EQ(readAll(system), systemText);
    EXPECT_TRUE(admin->lines.isEmpty());
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_TRUE(calls().isEmpty());
}

// An entry that cannot be switched (its user's copy cannot be written) is
// told in the session's language, reason and all, and nothing is journaled.
TEST_F(LinuxLoginItemsTest, AnEntryThatCannotBeSwitchedIsToldInTheSessionsLanguage)
{
    write(home.systemPath("/etc/xdg/autostart/updates.desktop"), "[Desktop Entry]\nName=Updates\nExec=upd\n");
    write(home.filePath(".config/autostart"), "not a folder"); // where the user's copy would go
    scan();
    FeedbackSpy toasts(&model, Feedback::Kind::toast);
    const int notes = int(Journal::load().size());
    struct Case
    {
        const char *language;
        QString title;
        QString detail;
    } cases[] = {
        {"en", QStringLiteral("“Updates” wasn't changed"),
         QStringLiteral("Couldn't write the startup entry: ") + platform::FileError{ENOTDIR}.text()},
        {"zh", QStringLiteral("「Updates」操作没有完成"), QStringLiteral("没能写入启动项文件：路径中有一项不是文件夹")},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        toasts.clear();
        awaitFinished(model.toggle(item("Updates")));
        ASSERT_EQ(toasts.count(), 1) << c.language;
        const Toast toast = toasts.first().first().value<Toast>();
        EXPECT_EQ(toast.title, c.title);
        EXPECT_EQ(toast.detail, c.detail);
        EXPECT_FALSE(item("Updates").isDisabled) << c.language;
    }
    EXPECT_EQ(Journal::load().size(), notes);
}

TEST_F(LinuxLoginItemsTest, TheSystemsEntryIsSwitchedOffNeverDeleted)
{
    const QString system = home.systemPath("/etc/xdg/autostart/updates.desktop");
    write(system, "[Desktop Entry]\nName=Updates\nExec=upd\n");
    write(home.filePath(".config/autostart/tray.desktop"), "[Desktop Entry]\nName=Tray\nExec=tray\n");
    scan();
    EXPECT_FALSE(row("Updates").value("removable").toBool());
    EXPECT_TRUE(row("Tray").value("removable").toBool());

    awaitFinished(model.remove(item("Updates")));
    EXPECT_TRUE(QFileInfo::exists(system));
    EXPECT_TRUE(item("Updates").isDisabled);

    // Now the user's copy stands for it: deleting that copy would bring the
    // system's entry back, so it stays, switched off.
    const QString copy = home.filePath(".config/autostart/updates.desktop");
    EXPECT_EQ(item("Updates").url, copy);
    EXPECT_FALSE(row("Updates").value("removable").toBool());
    awaitFinished(model.remove(item("Updates")));
    EXPECT_TRUE(readAll(copy).contains("Hidden=true"));
    EXPECT_TRUE(item("Updates").isDisabled);

    // The user's own entry is deleted as asked.
    awaitFinished(model.remove(item("Tray")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(".config/autostart/tray.desktop")));
    EXPECT_TRUE(admin->lines.isEmpty());
}

// The undo of a removal (the toast's, the journal's) puts the entry back, and
// the page lists it again without being asked to look.
TEST_F(LinuxLoginItemsTest, AnEntryPutBackByItsUndoIsListedAgain)
{
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    const QString tray = home.filePath(".config/autostart/tray.desktop");
    write(tray, "[Desktop Entry]\nName=Tray\nExec=tray\n");
    scan();
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    awaitFinished(model.remove(item("Tray")));
    ASSERT_EQ(reports.count(), 1);
    const std::optional<QUuid> record = reports.first().first().value<RemoveResult>().recordID;
    ASSERT_TRUE(record);
    EXPECT_TRUE(row("Tray").isEmpty());

    awaitFinished(CleanHistory::undoClean(*record));
    EXPECT_TRUE(QFileInfo::exists(tray));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !row("Tray").isEmpty(); }, 10000));
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}

TEST_F(LinuxLoginItemsTest, UserUnitsSwitchThroughSystemctl)
{
    addUnit("sync.service", true, false);
    addUnit("idle.service", false, false);
    addUnit("agent.service", true, true);
    scan();
    FeedbackSpy toasts(&model, Feedback::Kind::toast);

    struct Step
    {
        const char *label;
        const char *call;
        bool disabledNow;
        const char *notice; // the toast's detail, or nothing
    } steps[] = {
        {"sync", "--user disable sync.service", true, nullptr},
        {"idle", "--user enable idle.service", false, "Will start next time, but isn't running yet"},
        {"agent", "--user disable agent.service", true,
         "Won't start next time, but it's still running now (takes effect after logout)"},
    };
    for (const Step &s : steps) {
        toasts.clear();
        awaitFinished(model.toggle(item(s.label)));
        EXPECT_TRUE(calls().contains(s.call)) << s.call;
        EXPECT_EQ(item(s.label).isDisabled, s.disabledNow) << s.call;
        if (s.notice) {
            // Made, with a note: told as the change it is, not as a failure.
            ASSERT_EQ(toasts.count(), 1) << s.call;
            const Toast toast = toasts.first().first().value<Toast>();
            EXPECT_EQ(toast.detail, QString::fromUtf8(s.notice));
            EXPECT_EQ(toast.title, (s.disabledNow ? QStringLiteral("Turned off startup item ")
                                                  : QStringLiteral("Re-enabled startup item "))
                                       + QString::fromUtf8(s.label));
            EXPECT_EQ(Journal::load().first().title, toast.title);
        } else {
            EXPECT_EQ(toasts.count(), 0) << s.call;
        }
    }

    // A refusal is told with systemctl's own reason, and nothing is journaled.
    QFile(tools.path() + "/refuse").open(QIODevice::WriteOnly);
    const int notes = int(Journal::load().size());
    toasts.clear();
    awaitFinished(model.toggle(item("sync")));
    ASSERT_EQ(toasts.count(), 1);
    const Toast toast = toasts.first().first().value<Toast>();
    EXPECT_EQ(toast.title, QStringLiteral("“sync” wasn't changed"));
    EXPECT_EQ(toast.detail, QStringLiteral("Failed to enable unit: Unit sync.service does not exist."));
    EXPECT_EQ(Journal::load().size(), notes);
    EXPECT_TRUE(item("sync").isDisabled);
}

// A unit without an [Install] section (one a timer or another unit starts)
// cannot be set to start at log-in: systemctl's success without a link is
// told as the refusal it is, and nothing is journaled.
TEST_F(LinuxLoginItemsTest, AUnitThatCannotStartAtLoginIsNotSaidToBeEnabled)
{
    addUnit("backup.service", false, false, false);
    scan();
    FeedbackSpy toasts(&model, Feedback::Kind::toast);
    const int notes = int(Journal::load().size());
    awaitFinished(model.toggle(item("backup")));
    EXPECT_TRUE(calls().contains("--user enable backup.service"));
    ASSERT_EQ(toasts.count(), 1);
    const Toast toast = toasts.first().first().value<Toast>();
    EXPECT_EQ(toast.title, QStringLiteral("“backup” wasn't changed"));
    EXPECT_TRUE(toast.detail.contains("[Install]")) << toast.detail.toStdString();
    EXPECT_EQ(Journal::load().size(), notes);
    EXPECT_TRUE(item("backup").isDisabled);
}

// Deleting an enabled unit takes its target's link to the Trash with it, so
// that the undo (the toast's, the journal's) brings it back enabled, as it
// was, and not switched off.
TEST_F(LinuxLoginItemsTest, ADeletedUnitComesBackEnabledByItsUndo)
{
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    addUnit("sync.service", true, false);
    scan();
    ASSERT_FALSE(item("sync").isDisabled);
    const QString unit = home.filePath(".config/systemd/user/sync.service");
    const QString link = home.filePath(".config/systemd/user/default.target.wants/sync.service");
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    awaitFinished(model.remove(item("sync")));
    ASSERT_EQ(reports.count(), 1);
    const std::optional<QUuid> record = reports.first().first().value<RemoveResult>().recordID;
    ASSERT_TRUE(record);
    EXPECT_FALSE(QFileInfo::exists(unit));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(row("sync").isEmpty());

    awaitFinished(CleanHistory::undoClean(*record));
    EXPECT_TRUE(QFileInfo::exists(unit));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row("sync").isEmpty(); }, 10000));
    EXPECT_FALSE(item("sync").isDisabled);
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}

// Only the links that lead to the deleted file go with it: a link of the
// unit's name to the system's unit of that name (which the user's file
// overrides) keeps enabling that unit.
TEST_F(LinuxLoginItemsTest, DeletingAUnitLeavesLinksThatLeadElsewhere)
{
    addUnit("sync.service", true, false);
    const QString units = home.filePath(".config/systemd/user");
    const QString system = home.systemPath("/usr/lib/systemd/user/sync.service");
    write(system, "[Service]\nExecStart=/usr/bin/true\n");
    QDir().mkpath(units + "/timers.target.wants");
    ASSERT_TRUE(QFile::link(system, units + "/timers.target.wants/sync.service"));
    scan();
    awaitFinished(model.remove(item("sync")));
    EXPECT_FALSE(QFileInfo::exists(units + "/sync.service"));
    EXPECT_FALSE(QFileInfo(units + "/default.target.wants/sync.service").isSymLink());
    EXPECT_EQ(QFileInfo(units + "/timers.target.wants/sync.service").symLinkTarget(), system);
}
