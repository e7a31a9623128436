/*
 * Checks how a security scan turns tool answers and launch items into protections, findings and
 * the title shown on the Overview. The fixture stands scripts with canned answers in for the
 * system tools and writes launch agents into a temporary home, and both must be in place before a
 * model's scan() starts. Most tests then wait for the scan and read checks(), findings() or the
 * outcome of fix(). The two tests on launch items skip the scan and hand single items straight to
 * SecurityModel::judge().
 */
#include "security/SecurityModel.h"
#include "foundation/Defaults.h"
#include "overview/AttentionRules.h"
#include "platform/apps/CodeSignature.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeTools.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000;

// GoogleTest builds a new fixture for each test, so home and scripts start fresh per test but are
// shared by the cases looped over inside one.
class SecurityModelTest : public ::testing::Test
{
protected:
    // The expected titles are English text, so the language has to be fixed before a model or rule
    // produces one.
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }

    // The five tools answering as a Mac with every protection on, but for
    // the ones named in `off` (they answer off) and `missing` (absent).
    void tools(const QStringList &off, const QStringList &missing)
    {
        // One row per tool with its answer for a protection that is on and one that is off. The
        // last row reads the other way round: "MDM enrollment: No" is the good answer and "Yes"
        // the bad one.
        const struct
        {
            const char *name;
            const char *on;
            const char *off;
        } answers[] = {
            {"csrutil", "System Integrity Protection status: enabled.",
             "System Integrity Protection status: disabled."},
            {"spctl", "assessments enabled", "assessments disabled"},
            {"fdesetup", "FileVault is On.", "FileVault is Off."},
            {"socketfilterfw", "Firewall is enabled. (State = 1)", "Firewall is disabled. (State = 0)"},
            {"profiles", "Enrolled via DEP: No\nMDM enrollment: No", "Enrolled via DEP: No\nMDM enrollment: Yes"},
        };
        for (const auto &a : answers) {
            const QString name = QString::fromLatin1(a.name);
            // An absent tool is simply one for which no script is written. This test comes first,
            // so a name in both lists counts as missing.
            if (missing.contains(name))
                continue;
            // With spctl in `off` the script reads echo 'assessments disabled'. The answer sits in
            // single quotes, which keeps the line break of the profiles answer but means no answer
            // may contain a single quote itself.
            fake.add(name, QByteArray("echo '") + (off.contains(name) ? a.off : a.on) + "'\n");
        }
    }

    // A launch agent of the user's whose program is `program` (logical);
    // with `present` the program exists.
    void agent(const QString &label, const QString &program, bool present)
    {
        const QString folder = home.filePath(QStringLiteral("Library/LaunchAgents"));
        QDir().mkpath(folder);
        QFile f(folder + u'/' + label + QStringLiteral(".plist"));
        // A fatal assertion returns from this helper only; the test that called it carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Label and program go into the XML unescaped, so neither may contain characters such as &
        // or <.
        f.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>" + label.toUtf8()
                + "</string><key>Program</key><string>" + program.toUtf8() + "</string></dict></plist>");
        // makeFile() gets a path relative to the home, so the home's path and the slash after it
        // are cut off: /h/Tools/one with the home /h becomes Tools/one. The program must therefore
        // lie inside the home.
        if (present)
            home.makeFile(program.mid(home.path().size() + 1), 10);
    }

    // Gives the absolute path that agent() expects, since agent() strips the home's prefix again.
    QString program(const char *relative) const { return home.filePath(QString::fromLatin1(relative)); }

    TempHome home;
    FakeTools fake;
};

} // namespace

// What the Overview says of a finished check, from the tools' answers and
// the launch items it found.
TEST_F(SecurityModelTest, TheOverviewTellsWhatTheCheckFound)
{
    // An empty title means that no attention item at all is expected.
    const struct
    {
        const char *name;
        QStringList off;
        QStringList missing;
        // Run only after the loop has emptied the folders; launch agents written while the table
        // is being built would be deleted before the first scan.
        std::function<void()> items;
        QString title;
    } cases[] = {
        {"2 warnings",
         {},
         {},
         [this] {
             agent(QStringLiteral("com.vendor.one"), program("Tools/one"), true);
             agent(QStringLiteral("com.vendor.two"), program(".hidden/two"), true);
         },
         QStringLiteral("2 background items to review")},
        {"1 protection off", {QStringLiteral("spctl")}, {}, [] {}, QStringLiteral("1 protection is off")},
        {"3 orphans",
         {},
         {},
         [this] {
             // The three agents share one missing program, so the title has to count launch items
             // and not distinct programs.
             for (const char *name : {"com.gone.a", "com.gone.b", "com.gone.c"})
                 agent(QString::fromLatin1(name), program("Gone.app/Contents/MacOS/gone"), false);
         },
         QStringLiteral("3 leftover launch items can be removed")},
        {"one unreadable",
         {},
         {QStringLiteral("fdesetup")},
         [] {},
         QStringLiteral("Some protections couldn't be read")},
        {"all well", {}, {}, [] {}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same home and script folder. Without this the three orphans would
        // still be found in the rows after them, and a script from an earlier row would answer for
        // a tool that should be missing. Removing the script folder deletes the folder too, so it
        // is made again before tools() writes to it.
        QDir(home.filePath(QStringLiteral("Library/LaunchAgents"))).removeRecursively();
        QDir(fake.path()).removeRecursively();
        QDir().mkpath(fake.path());
        tools(c.off, c.missing);
        c.items();

        SecurityModel model;
        awaitFinished(model.scan());
        ASSERT_TRUE(model.scannedOnce());
        // A protection that can't be read still counts as a check, so the row without fdesetup
        // expects five as well.
        EXPECT_EQ(model.checks().size(), 5);
        EXPECT_TRUE(Defaults::shared().value(QStringLiteral("securityLastCheck")).isValid());

        // The facts outside security are the same in each row. As "all well" expects an empty list
        // with them, they must raise no item of their own that could take first place.
        OverviewFacts facts;
        facts.diskTotal = 500 * GB;
        facts.diskFree = 300 * GB;
        facts.hasFDA = true;
        facts.securityScannedOnce = true;
        facts.checks = model.checks();
        facts.findings = model.findings();
        const QList<HomeAttention> items = AttentionRules::startupAttention(facts);
        // Only the first item is compared. The empty list is handled before first() is called,
        // because first() needs at least one element.
        EXPECT_EQ(items.isEmpty() ? QString() : items.first().title, c.title);
    }
}

// Turning a protection on through the administrator: a line that failed
// says why under the protections; a cancelled prompt or a success says
// nothing.
TEST_F(SecurityModelTest, AFailedFixIsTold)
{
    using Status = platform::AdminResult::Status;
    // `accept` answers the prompt, `forced` sets the administrator's result when it holds a value,
    // and `told` says whether fixFailure() must hold a text afterwards.
    const struct
    {
        const char *name;
        bool accept;
        std::optional<Status> forced;
        bool told;
    } cases[] = {
        {"the line fails", true, std::nullopt, true},
        {"the password is refused", true, Status::authenticationFailed, true},
        {"the prompt is cancelled", false, std::nullopt, false},
        {"the line succeeds", true, Status::ok, false},
    };
    // The script stays the same throughout, so spctl goes on answering "disabled" even after the
    // line that succeeds. That row still expects no message: it hangs on the administrator's
    // result, not on what a later scan reads.
    tools({QStringLiteral("spctl")}, {});
    FakeAdminShell::Scope admin;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        admin->accept = c.accept;
        admin->forcedStatus = c.forced;
        SecurityModel model;
        awaitFinished(model.scan());
        model.fix(QStringLiteral("gatekeeper"));
        // Waits up to 30 s while events are processed, until neither the fix nor a scan is
        // running, so that the failure text is read in its final state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.fixing() && !model.scanning(); }, 30'000));
        EXPECT_EQ(!model.fixFailure().isEmpty(), c.told) << model.fixFailure().toStdString();
    }
}

// No scripts are written here. Each of the five checks must still be listed, with `ok` holding no
// value, which is different from false for a protection that is off.
TEST_F(SecurityModelTest, WithoutTheToolsEveryProtectionIsUnreadable)
{
    SecurityModel model;
    awaitFinished(model.scan());
    ASSERT_EQ(model.checks().size(), 5);
    for (const SystemCheck &check : model.checks())
        EXPECT_FALSE(check.ok.has_value()) << check.id.toStdString();
}

TEST_F(SecurityModelTest, LaunchItemsAreJudgedByProgramAndSignature)
{
    // The url is only a text on the item; no property list is written, as judge() is given the
    // item itself.
    const auto job = [](const QString &label, const QString &program) {
        LaunchItem item;
        item.label = label;
        item.program = program;
        item.url = QStringLiteral("/Library/LaunchDaemons/") + label + QStringLiteral(".plist");
        return item;
    };
    const QString tool = home.makeFile(QStringLiteral("Tools/agent"), 1);
    const QString signedTool = home.makeFile(QStringLiteral("Tools/signed"), 1);
    const QString appleTool = home.makeFile(QStringLiteral("Tools/apple"), 1);
    const QString hidden = home.makeFile(QStringLiteral(".cache/x/run"), 1);
    // The two signatures differ in the second value and the team. That difference decides the
    // com.apple rows below: the same kind of label is a danger with signedTool and passes with
    // appleTool.
    platform::setCodeSignatureForTests(signedTool, platform::CodeSignatureInfo{true, false, QStringLiteral("TEAM")});
    platform::setCodeSignatureForTests(appleTool, platform::CodeSignatureInfo{true, true, std::nullopt});
    using L = SecurityFinding::Level;
    using R = SecurityFinding::Reason;
    // No value means judge() must return nothing. The program in .cache has no signature set
    // either, yet one finding is expected for it: the hidden folder is reported in place of the
    // missing signature.
    const struct
    {
        LaunchItem item;
        std::optional<std::pair<L, R>> finding;
    } cases[] = {
        {job(QStringLiteral("com.vendor.agent"), tool), std::pair{L::warning, R::unsigned_}},
        {job(QStringLiteral("com.vendor.signed"), signedTool), std::nullopt},
        {job(QStringLiteral("com.apple.real"), appleTool), std::nullopt},
        {job(QStringLiteral("com.apple.fake"), signedTool), std::pair{L::danger, R::fakeApple}},
        {job(QStringLiteral("com.vendor.hidden"), hidden), std::pair{L::warning, R::hiddenFolder}},
        {job(QStringLiteral("com.vendor.gone"), home.filePath(QStringLiteral("Gone/run"))),
         std::pair{L::info, R::orphaned}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.label.toStdString());
        const QList<SecurityFinding> found = SecurityModel::judge({c.item});
        // Fatal, because first() below may only be called on a list that has an element.
        ASSERT_EQ(found.size(), c.finding ? 1 : 0);
        if (c.finding) {
            EXPECT_EQ(found.first().level, c.finding->first);
            EXPECT_EQ(found.first().reason, c.finding->second);
        }
    }
    // The signatures are held outside the fixture, so they are taken back here and can't reach
    // later tests.
    platform::setCodeSignatureForTests(signedTool, std::nullopt);
    platform::setCodeSignatureForTests(appleTool, std::nullopt);
}

// A Linux home's start-up entries and user units have no signature, but a
// program in a hidden folder or one that is gone is told as for a launch job;
// the home's own data, settings, cache and state folders are not hidden ones.
TEST(SecurityModel, StartupEntriesAreJudgedByWhereTheirProgramLies)
{
    // This test has no fixture, so it makes its own home and sets the language itself.
    TempHome home(TempHome::LinuxLayout{});
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const auto entry = [](LaunchItem::Source source, const QString &program) {
        LaunchItem item;
        item.source = source;
        // The label is the last part of the path: agent for a program at .hid/agent, and the whole
        // text for a bare name without a slash.
        item.label = program.section(QLatin1Char('/'), -1);
        item.program = program;
        item.url = QStringLiteral("/home/someone/.config/autostart/x.desktop");
        return item;
    };
    using S = LaunchItem::Source;
    using L = SecurityFinding::Level;
    using R = SecurityFinding::Reason;
    // Hidden is judged below the known folders: .local/share/Toolbox/bin/tb passes, while
    // .config/.x/run is told because of .x. A bare name gives no folder to judge and must not be
    // taken for a program that is gone.
    const struct
    {
        const char *name;
        LaunchItem item;
        std::optional<std::pair<L, R>> finding;
    } cases[] = {
        {"hidden folder", entry(S::autostart, home.makeFile(QStringLiteral(".hid/agent"), 1)),
         std::pair{L::warning, R::hiddenFolder}},
        {"gone", entry(S::autostart, home.filePath(QStringLiteral("Apps/gone/run"))), std::pair{L::info, R::orphaned}},
        {"unsigned in plain sight", entry(S::autostart, home.makeFile(QStringLiteral("Apps/sync"), 1)), std::nullopt},
        {"in the data folder", entry(S::autostart, home.makeFile(QStringLiteral(".local/share/Toolbox/bin/tb"), 1)),
         std::nullopt},
        {"hidden below the settings folder", entry(S::userUnit, home.makeFile(QStringLiteral(".config/.x/run"), 1)),
         std::pair{L::warning, R::hiddenFolder}},
        {"a bare name", entry(S::autostart, QStringLiteral("syncthing")), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SecurityFinding> found = SecurityModel::judge({c.item});
        ASSERT_EQ(found.size(), c.finding ? 1 : 0);
        if (c.finding) {
            EXPECT_EQ(found.first().level, c.finding->first);
            EXPECT_EQ(found.first().reason, c.finding->second);
            EXPECT_FALSE(found.first().title.isEmpty());
        }
    }
}
