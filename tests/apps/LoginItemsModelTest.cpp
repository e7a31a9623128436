// The launch items model against a fake launchctl that keeps a file of loaded
// labels (so "print" agrees with bootout and bootstrap) and the scripted
// administrator shell: switching user agents and system items, the notices of
// what did not work out, removal, the Apple filter and the page's groups.
#include "apps/LoginItemsModel.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/JournalNotes.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Switches and removes real job files in a temporary home, with a shell script in the place of
// launchctl. The script keeps its state in files beside itself: "calls" logs each invocation,
// "loaded" lists the running labels, and the empty files "stuck" and "nostart" make bootout and
// bootstrap fail to take effect. A test writes jobs, scans, fetches an item by its label, acts and
// awaits, then checks the disk, the call log, the administrator lines, the toasts and the journal.
// Items are copies of what a scan saw, so they are fetched again after every switch.
const QByteArray kFakeLaunchctl = R"(dir=$(dirname "$0")
echo "$@" >> "$dir/calls"
label_of() { b=$(basename "$1"); echo "${b%%.plist*}"; }
case "$1" in
  print) grep -qxF "${2##*/}" "$dir/loaded" 2>/dev/null; exit $? ;;
  bootout)
    [ -f "$dir/stuck" ] && exit 0
    l=$(label_of "$3"); grep -vxF "$l" "$dir/loaded" > "$dir/loaded.new" 2>/dev/null; mv "$dir/loaded.new" "$dir/loaded"; exit 0 ;;
  bootstrap)
    [ -f "$dir/nostart" ] && { echo "Bootstrap failed: 5: Input/output error" >&2; exit 5; }
    label_of "$3" >> "$dir/loaded"; exit 0 ;;
esac
exit 1)";

// Its members are public because the lambdas in the table of cases take a reference to this class,
// and a derived test class cannot reach protected members through a reference to its base.
class LoginItemsModelTest : public ::testing::Test
{
public: // the table of cases arranges through the fixture
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // The full path is kept because the administrator lines spell it out, and because one case
        // deletes the script to play a missing launchctl.
        launchctl = tools.add(QStringLiteral("launchctl"), kFakeLaunchctl);
        // The administrator lines check identities with the system's stat.
        tools.add(QStringLiteral("stat"), "exec /usr/bin/stat \"$@\"");
    }

    // A launch job file; `loaded` puts its label in the fake's list.
    QString addJob(const QString &logicalFolder, const QString &file, const QString &label, bool loaded = false,
                   const QString &program = QString())
    {
        // A leading slash chooses the system's side: "/Library/LaunchDaemons" lands under the
        // temporary system root, "Library/LaunchAgents" in the user's home.
        const QString folder =
            logicalFolder.startsWith(u'/') ? home.systemPath(logicalFolder) : home.filePath(logicalFolder);
        QDir().mkpath(folder);
        QFile f(folder + u'/' + file);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Label and program go into the XML unescaped, so they must not hold "&" or "<". The
        // apostrophe of com.example.it's does no harm.
        QByteArray body = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>"
                          + label.toUtf8() + "</string>";
        if (!program.isEmpty())
            body += "<key>Program</key><string>" + program.toUtf8() + "</string>";
        f.write(body + "</dict></plist>");
        // The fake's bootout and bootstrap take the label from the file name, up to ".plist":
        // "d.plist.disabled" gives "d". Where the loaded state matters, the file must therefore be
        // named after its label.
        if (loaded)
            setLoaded(label);
        return folder + u'/' + file;
    }
    void setLoaded(const QString &label)
    {
        QFile f(tools.path() + QStringLiteral("/loaded"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(label.toUtf8() + '\n');
    }
    // Creates an empty file; the script tests only that it exists, so a flag holds until the file
    // is deleted.
    void flag(const char *name)
    {
        QFile f(tools.path() + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // One entry for each invocation, its arguments joined by spaces, in the order they were made.
    // No log yet means no call yet, hence the empty list.
    QStringList calls() const
    {
        QFile f(tools.path() + QStringLiteral("/calls"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void scan() { awaitFinished(model.rescan()); }
    // Returns a copy, which outlives the next rescan and still describes the file as the scan
    // found it. The tests of files changed after the scan rest on that.
    LaunchItem item(const QString &label) const
    {
        for (const LaunchItem &i : model.items())
            if (i.label == label)
                return i;
        // Records the failure without stopping the test, which goes on with a default item.
        ADD_FAILURE() << "no item " << label.toStdString();
        return {};
    }
    // The launchd domain of the user running the tests: for uid 501 it is "gui/501".
    static QString userDomain() { return QStringLiteral("gui/") + QString::number(::getuid()); }

    // Members are built in this order and destroyed in reverse, so the home, the fake tools and
    // the administrator shell are in place before the model and outlast it.
    TempHome home;
    FakeTools tools;
    FakeAdminShell::Scope admin;
    QString launchctl;
    LoginItemsModel model;
};

} // namespace

TEST_F(LoginItemsModelTest, UserAgentSwitchesOffAndOnWithJournalNotes)
{
    const QString path = addJob("Library/LaunchAgents", "com.example.sync.plist", "com.example.sync", true);
    scan();
    FeedbackSpy toasts(&model, Feedback::Kind::toast);

    awaitFinished(model.toggle(item("com.example.sync")));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(path + ".disabled"));
    // The job is named by its enabled path, without ".disabled", although the file has been
    // renamed by the time this is checked.
    EXPECT_TRUE(calls().contains("bootout " + userDomain() + ' ' + path));
    EXPECT_TRUE(item("com.example.sync").isDisabled); // rescanned
    EXPECT_EQ(toasts.count(), 0);
    ASSERT_EQ(Journal::load().size(), 1);
    EXPECT_EQ(Journal::load().first().title, QStringLiteral("Turned off startup item com.example.sync"));
    EXPECT_EQ(Journal::load().first().page, QStringLiteral("loginItems"));
    EXPECT_TRUE(admin->lines.isEmpty()); // the user's own file needs no password

    // The item must be fetched anew: the first copy names a path that no longer exists, the
    // rescanned one ends in ".disabled".
    awaitFinished(model.toggle(item("com.example.sync")));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(calls().contains("bootstrap " + userDomain() + ' ' + path));
    EXPECT_FALSE(item("com.example.sync").isDisabled);
    EXPECT_EQ(toasts.count(), 0);
    // first() is the latest note, so this reads the second switch and not the one checked above.
    EXPECT_EQ(Journal::load().first().title, QStringLiteral("Re-enabled startup item com.example.sync"));
    EXPECT_EQ(Journal::load().first().detail, QStringLiteral("You can switch it back in Launch Items"));
}

TEST_F(LoginItemsModelTest, SystemItemsSwitchThroughOneAdministratorLine)
{
    // The apostrophe is there to try the shell quoting: unescaped, it would end the quoted path
    // early and break the line.
    const QString daemon = addJob("/Library/LaunchDaemons", "com.example.it's.plist", "com.example.it's", true);
    const QString agent = addJob("/Library/LaunchAgents", "com.example.agent.plist.disabled", "com.example.agent");
    scan();

    awaitFinished(model.toggle(item("com.example.it's")));
    ASSERT_EQ(admin->lines.size(), 1);
    const QString quoted = daemon;
    // Within single quotes an apostrophe is written by closing the string, adding an escaped one
    // and opening it again, so it's becomes 'it'\''s'.
    const QString q = "'" + QString(quoted).replace("'", "'\\''") + "'";
    const QString target = "'" + QString(quoted + ".disabled").replace("'", "'\\''") + "'";
    // The rename never replaces, and runs from inside the checked folder.
    const QString line = admin->lines.first();
    // The semicolon after bootout lets the line go on when the job was not loaded. From cd on, the
    // steps are joined by && and the first failure stops the rest.
    EXPECT_TRUE(line.startsWith(launchctl + " bootout system " + q + " 2>/dev/null; cd -P -- '"
                                + home.systemPath("/Library/LaunchDaemons") + "' && "))
        << line.toStdString();
    // Only the beginning and the end of the line are compared, so the checks between them can
    // change without touching this test.
    EXPECT_TRUE(line.endsWith(" && /bin/mv -n ./'com.example.it'\\''s.plist' " + target)) << line.toStdString();
    EXPECT_TRUE(q.contains("it'\\''s.plist"));
    EXPECT_TRUE(QFileInfo::exists(daemon + ".disabled"));
    ASSERT_FALSE(Journal::load().isEmpty());
    EXPECT_EQ(Journal::load().first().title, QStringLiteral("Turned off startup item com.example.it's"));

    awaitFinished(model.toggle(item("com.example.agent")));
    ASSERT_EQ(admin->lines.size(), 2);
    // ".disabled" is nine characters long, so chopping nine leaves the enabled name.
    const QString on = "'" + agent.chopped(9) + "'";
    // mv -n can pass over a taken name and still report success, so the line proves the move by
    // the old name being gone. -e follows links and misses a dangling one, which is why -L is
    // tested too.
    const QString enable = admin->lines.last();
    EXPECT_TRUE(enable.startsWith("cd -P -- '" + home.systemPath("/Library/LaunchAgents") + "' && "))
        << enable.toStdString();
    // Started only once the file really moved.
    EXPECT_TRUE(enable.endsWith(" && /bin/mv -n ./'com.example.agent.plist.disabled' " + on + " && [ ! -e '" + agent
                                + "' ] && [ ! -L '" + agent + "' ] && " + launchctl + " bootstrap " + userDomain() + ' '
                                + on))
        << enable.toStdString();
    EXPECT_TRUE(QFileInfo::exists(agent.chopped(9)));
    EXPECT_FALSE(item("com.example.agent").isDisabled);
}

TEST_F(LoginItemsModelTest, NoticesOfSwitchesThatDidNotWorkOutOrDoNotHoldYet)
{
    const struct
    {
        const char *name;
        // Runs after the scan and after the item was copied, so the switch meets a world that has
        // changed since the page was drawn.
        std::function<void(LoginItemsModelTest &)> arrange;
        const char *folder;
        const char *file;
        const char *detail;
        // Whether the file should bear its other name afterwards. It also chooses the checks
        // below: a change told with a note and journaled, or a refusal that leaves the journal
        // empty.
        bool moved;
        // Puts the label in the fake's list before the scan. "did not start" turns it off, since
        // print would otherwise find the job loaded although bootstrap failed.
        bool loaded = true;
    } cases[] = {
        {"prompt cancelled", [](LoginItemsModelTest &t) { t.admin->accept = false; }, "/Library/LaunchDaemons",
         "d.plist", "Administrator permission cancelled", false},
        {"line ran, no target",
         [](LoginItemsModelTest &t) {
             // The shell reports success, yet with the file gone there is nothing under the new
             // name. The model has to believe the disk and not the status.
             t.admin->forcedStatus = platform::AdminResult::Status::ok;
             QFile::remove(t.home.systemPath("/Library/LaunchDaemons/d.plist"));
         },
         "/Library/LaunchDaemons", "d.plist", "Couldn't rename the file", false},
        {"still loaded", [](LoginItemsModelTest &t) { t.flag("stuck"); }, "Library/LaunchAgents", "d.plist",
         "Won't start next time, but it's still running now (takes effect after logout)", true},
        {"did not start", [](LoginItemsModelTest &t) { t.flag("nostart"); }, "Library/LaunchAgents", "d.plist.disabled",
         "Enabled, but didn't start: Bootstrap failed: 5: Input/output error", true, false},
        {"no launchctl", [](LoginItemsModelTest &t) { QFile::remove(t.launchctl); }, "Library/LaunchAgents",
         "d.plist.disabled", "Enabled, but didn't start: Couldn't start the command", true},
        // Off through its own key: renaming cannot switch it on, and no note
        // may claim it was.
        {"off by its key", [](LoginItemsModelTest &) {}, "Library/LaunchAgents", "key.plist",
         "It's switched off by its own settings file (Disabled); it can't be switched on here", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the journal, the loaded list, the job folders and the
        // flags are cleared each time. A "stuck" left behind would change the outcome of the next
        // case.
        Journal::removeStored();
        QFile::remove(tools.path() + "/loaded");
        QDir(home.filePath("Library/LaunchAgents")).removeRecursively();
        QDir(home.systemPath("/Library")).removeRecursively();
        QFile::remove(tools.path() + "/stuck");
        QFile::remove(tools.path() + "/nostart");
        // Installed again in every round because the "no launchctl" case deletes it.
        launchctl = tools.add(QStringLiteral("launchctl"), kFakeLaunchctl);
        // The administrator lines check identities with the system's stat.
        tools.add(QStringLiteral("stat"), "exec /usr/bin/stat \"$@\"");
        admin->accept = true;
        admin->forcedStatus.reset();
        QString path = addJob(c.folder, c.file, "d", c.loaded);
        // Opening for writing empties the file, so this text replaces what addJob wrote. The name
        // has no ".disabled" suffix, which leaves the Disabled key as the one reason the item is
        // off.
        if (QLatin1String(c.file) == QLatin1String("key.plist")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>d</string>"
                    "<key>Disabled</key><true/></dict></plist>");
        }
        scan();
        // Copied before arrange runs, since the case may delete the file or the tool that the item
        // was scanned with.
        const LaunchItem before = item("d");
        c.arrange(*this);
        FeedbackSpy toasts(&model, Feedback::Kind::toast);
        awaitFinished(model.toggle(before));
        ASSERT_EQ(toasts.count(), 1);
        const Toast toast = toasts.first().first().value<Toast>();
        EXPECT_EQ(toast.detail, QString::fromUtf8(c.detail));
        // The other name of the pair: "d.plist" gives "d.plist.disabled", and "d.plist.disabled"
        // gives "d.plist".
        const QString target = path.endsWith(".disabled") ? path.chopped(9) : path + ".disabled";
        EXPECT_EQ(QFileInfo::exists(target), c.moved);
        if (c.moved) {
            // The file was renamed: the switch is made and told as made, with
            // what the user should still know; the journal keeps it.
            const QString title = path.endsWith(".disabled") ? QStringLiteral("Re-enabled startup item d")
                                                             : QStringLiteral("Turned off startup item d");
            EXPECT_EQ(toast.title, title);
            EXPECT_EQ(toast.symbol, QStringLiteral("info.circle.fill"));
            ASSERT_EQ(Journal::load().size(), 1);
            EXPECT_EQ(Journal::load().first().title, title);
        } else {
            EXPECT_EQ(toast.title, QStringLiteral("“d” wasn't changed"));
            EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.circle.fill"));
            EXPECT_TRUE(Journal::load().isEmpty());
        }
    }
}

TEST_F(LoginItemsModelTest, SwitchingNeverReplacesNorMovesAnotherFile)
{
    // The same obstacles are put before a user agent and a daemon. The user's own file gets the
    // exact reason in the toast, the administrator's route one general text.
    const struct
    {
        const char *name;
        const char *folder;
        const char *file;
        bool occupied; // the new name is taken by another file
        bool replaced; // the file was replaced after the scan
        const char *detail;
    } cases[] = {
        {"user agent, new name taken", "Library/LaunchAgents", "x.plist", true, false,
         "Something of that name is already there — not replaced"},
        {"user agent, older disabled copy", "Library/LaunchAgents", "x.plist.disabled", true, false,
         "Something of that name is already there — not replaced"},
        {"user agent, replaced after the scan", "Library/LaunchAgents", "x.plist", false, true,
         "File changed since scan — skipped; rescan and review again"},
        {"daemon, new name taken", "/Library/LaunchDaemons", "x.plist", true, false, "Couldn't rename the file"},
        {"daemon, older disabled copy", "/Library/LaunchDaemons", "x.plist.disabled", true, false,
         "Couldn't rename the file"},
        {"daemon, replaced after the scan", "/Library/LaunchDaemons", "x.plist", false, true,
         "Couldn't rename the file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.filePath("Library/LaunchAgents")).removeRecursively();
        QDir(home.systemPath("/Library")).removeRecursively();
        const QString path = addJob(c.folder, c.file, "x", true);
        const QString target = path.endsWith(".disabled") ? path.chopped(9) : path + ".disabled";
        scan();
        const LaunchItem before = item("x");
        if (c.occupied) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("other");
        }
        if (c.replaced) {
            // The old file is moved aside and not deleted, so its inode stays in use and the new
            // file cannot be given the same identity by chance.
            ASSERT_TRUE(QFile::rename(path, path + ".old"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("new");
        }
        FeedbackSpy toasts(&model, Feedback::Kind::toast);
        awaitFinished(model.toggle(before));
        ASSERT_EQ(toasts.count(), 1);
        EXPECT_EQ(toasts.first().first().value<Toast>().detail, QString::fromUtf8(c.detail));
        // The old name must still be there in every case. After a replacement it belongs to the
        // new file, which the switch had no leave to move.
        EXPECT_TRUE(QFileInfo::exists(path));
        QFile other(target);
        if (c.occupied) {
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            // Existence alone would not show an overwrite, so the content of the file that held
            // the name is compared as well.
            EXPECT_EQ(other.readAll(), "other");
        } else {
            EXPECT_FALSE(other.exists());
        }
    }
}

TEST_F(LoginItemsModelTest, RemovalStopsOnlyUserAgentsThenGoesThroughTheEngine)
{
    const QString agent = addJob("Library/LaunchAgents", "com.example.a.plist", "com.example.a", true);
    const QString daemon = addJob("/Library/LaunchDaemons", "com.example.d.plist", "com.example.d", true);
    scan();
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);

    awaitFinished(model.remove(item("com.example.a")));
    EXPECT_FALSE(QFileInfo::exists(agent));
    // The whole log is compared, so this also shows that neither the scan nor the removal made any
    // other launchctl call.
    EXPECT_EQ(calls(), QStringList{"bootout " + userDomain() + ' ' + agent});
    ASSERT_EQ(reports.count(), 1);
    const RemoveResult result = reports.first().first().value<RemoveResult>();
    EXPECT_EQ(result.removed.size(), 1);
    EXPECT_EQ(reports.first().at(1).toString(), QStringLiteral("Removed"));

    // The log and the administrator lines keep adding up over the test, so the counts below cover
    // both removals.
    awaitFinished(model.remove(item("com.example.d")));
    EXPECT_FALSE(QFileInfo::exists(daemon));
    EXPECT_EQ(calls().size(), 1); // no bootout for a system item
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_TRUE(admin->lines.isEmpty());
}

TEST_F(LoginItemsModelTest, AppleItemsOnlyOnRequest)
{
    // The two labels differ in the dot after "com.apple": a filter on the bare prefix would hide
    // com.applesauce.helper as well. The file names say nothing of the vendor, so the label must
    // decide.
    addJob("Library/LaunchAgents", "x.plist", "com.apple.x");
    addJob("Library/LaunchAgents", "h.plist", "com.applesauce.helper");
    scan();
    QStringList visible;
    for (const LaunchItem &i : model.visibleItems())
        visible.append(i.label);
    EXPECT_EQ(visible, QStringList{"com.applesauce.helper"});
    // No rescan follows: the filter works on the items already scanned, and the hidden one must
    // appear at once.
    model.setShowApple(true);
    EXPECT_EQ(model.visibleItems().size(), 2);
    EXPECT_EQ(model.visibleCount(), 2);
}

TEST_F(LoginItemsModelTest, GroupsAreTitledAndIconedByTheirApplication)
{
    // The first two labels share "com.vendor.foo" and form one group, though their programs lie in
    // different bundles. The third job has no program, so its title has to come from the label
    // org.other.thing.agent.
    addJob("Library/LaunchAgents", "1.plist", "com.vendor.foo.agent", false,
           "/Applications/FooHelper.app/Contents/MacOS/h");
    addJob("Library/LaunchAgents", "2.plist.disabled", "com.vendor.foo.daemon", false,
           "/Applications/Foo.app/Contents/MacOS/foo");
    addJob("Library/LaunchAgents", "3.plist", "org.other.thing.agent");
    scan();
    const QVariantList rows = model.groupRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap foo = rows.first().toMap();
    EXPECT_EQ(foo.value("title").toString(), QStringLiteral("Foo"));
    EXPECT_EQ(foo.value("count").toInt(), 2);
    // Neither job is loaded in the fake, so being on follows from the file: the one without
    // ".disabled" counts, the other does not.
    EXPECT_EQ(foo.value("on").toInt(), 1);
    EXPECT_EQ(foo.value("items").toList().at(1).toMap().value("fileName").toString(),
              QStringLiteral("2.plist.disabled"));
    const QVariantMap other = rows.at(1).toMap();
    EXPECT_EQ(other.value("title").toString(), QStringLiteral("Thing"));
    EXPECT_EQ(other.value("items").toList().first().toMap().value("help").toString(),
              FS::userLibrary("LaunchAgents/3.plist"));

    // The icon: the bundle in the program path, else /Applications/<title>.app.
    const QList<LaunchItem> group = model.groups().first();
    // No bundle exists on disk yet, so a path named by a job is not enough for an icon.
    EXPECT_TRUE(LoginItemsModel::groupIcon(group, "Foo").isEmpty());
    QDir().mkpath(home.systemPath("/Applications/Foo.app"));
    EXPECT_EQ(LoginItemsModel::groupIcon(group, "Foo"), home.systemPath("/Applications/Foo.app"));
    // Made second on purpose: Foo.app was already found, and the bundle of the first job's program
    // must now win over it. The other order would not show which one is preferred.
    QDir().mkpath(home.systemPath("/Applications/FooHelper.app"));
    EXPECT_EQ(LoginItemsModel::groupIcon(group, "Foo"), home.systemPath("/Applications/FooHelper.app"));
    // With no program path and no Thing.app on disk, neither source gives an icon and the result
    // is empty.
    EXPECT_TRUE(LoginItemsModel::groupIcon(model.groups().at(1), "Thing").isEmpty());
}
