// Browser and system privacy traces: which files the scan offers, and the
// clean-up that quits the browsers concerned, skips the ones that stay and
// removes the rest for good. Browsers "run" in a fake list and quit when the
// test says; nothing real is signalled.
#include "cleaning/PrivacyModel.h"
#include "CleaningTestSupport.h"
#include "fixtures/LinuxHomeGenerator.h"
#include "foundation/Defaults.h"
#include "foundation/RunZsh.h"
#include "platform/files/RecentItems.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Ends with a slash so that a profile name can be appended directly; the same string also serves
// as an excluded folder below.
const QString chromeData = QStringLiteral("Library/Application Support/Google/Chrome/");

// One offered item reduced to what the tables compare; the label is the item's note, or empty when
// it has none.
struct Found
{
    QString path; // relative to the home
    bool selected;
    qint64 size;
    QString label;
};

// Flattens the groups in the order they come, so the expected lists depend on the order of groups
// and of the items inside them.
QList<Found> found(const TempHome &home, const QList<PrivacyGroup> &groups)
{
    QList<Found> out;
    for (const PrivacyGroup &group : groups) {
        for (const FileItem &item : group.items)
            out << Found{QDir(home.path()).relativeFilePath(item.url), item.selected, item.size,
                         item.note.value_or(QString())};
    }
    return out;
}

// Browsers of the fake list that quit on the n-th check of their instance
// (0: never), counting the checks and the instances asked to quit.
class Browsers
{
public:
    // The fake list is called before the lock is taken. The mutex guards just this class's own
    // tables and is not held during calls to other objects.
    void run(const QString &bundleID, int quitsOnCheck)
    {
        apps.add(bundleID);
        QMutexLocker lock(&m_mutex);
        m_quitsOnCheck.insert(bundleID, quitsOnCheck);
    }
    // Gives the model a function that stands in for asking an application to quit: opening an
    // instance is recorded as the request. The function and its instances point back to this
    // object, so it must outlive the model that uses them.
    AppQuit::Opener opener()
    {
        return [this](const platform::RunningApplication &app) -> std::unique_ptr<AppQuit::Instance> {
            QMutexLocker lock(&m_mutex);
            m_asked << app.bundleIdentifier;
            return std::make_unique<Instance>(this, app.bundleIdentifier);
        };
    }
    QStringList asked() const
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }
    int checks(const QString &bundleID) const
    {
        QMutexLocker lock(&m_mutex);
        // value() gives 0 for a browser that was never checked and adds no entry for it.
        return m_checks.value(bundleID);
    }
    // What a browser does with its files as it quits (a real one writes its
    // history, cookies and session back).
    void onQuit(const QString &bundleID, std::function<void()> writes)
    {
        QMutexLocker lock(&m_mutex);
        // Stored until check() takes it out again, so the writes run once at most.
        m_onQuit.insert(bundleID, std::move(writes));
    }

    FakeRunningApps apps;

private:
    // Holds no state of its own; the counting and the quitting happen in the owning Browsers
    // object.
    class Instance : public AppQuit::Instance
    {
    public:
        Instance(Browsers *browsers, QString id)
            : m_browsers(browsers)
            , m_id(std::move(id))
        {
        }
        // Not a plain query despite being const: each call counts as one check, and the call that
        // reaches the limit makes the browser quit.
        bool alive() const override { return m_browsers->check(m_id); }

    private:
        Browsers *m_browsers;
        QString m_id;
    };

    // Counts a check and decides whether the browser is still there. With a limit of 3 the first
    // two calls return true; the third runs the stored writes, takes the browser off the list and
    // returns false. With 0, or for an unknown id, the answer stays true.
    bool check(const QString &id)
    {
        int quitsOn = 0;
        int count = 0;
        {
            QMutexLocker lock(&m_mutex);
            // The entry starts at 0 when it is first touched, so the first check counts as 1.
            count = ++m_checks[id];
            quitsOn = m_quitsOnCheck.value(id);
        }
        // "At least" and not "equal", so a check made after the browser has quit still reports it
        // as gone.
        if (quitsOn > 0 && count >= quitsOn) {
            std::function<void()> writes;
            {
                // Taken out under the lock but called after it is released: the mutex is not
                // recursive, and a callback that used this object again would otherwise block
                // itself.
                QMutexLocker lock(&m_mutex);
                writes = m_onQuit.take(id);
            }
            // The files are written before the browser leaves the list and before false is
            // returned, so whoever waits for the quit finds the last writes already done.
            if (writes)
                writes();
            apps.remove(id);
            return false;
        }
        return true;
    }

    // Mutable because the const readers asked() and checks() lock it too.
    mutable QMutex m_mutex;
    QHash<QString, int> m_quitsOnCheck;
    QHash<QString, int> m_checks;
    QHash<QString, std::function<void()>> m_onQuit;
    QStringList m_asked;
};

} // namespace

TEST(PrivacyModel, ScanOffersTheTracesOfSearchedProfiles)
{
    EnglishTexts english;
    struct Case
    {
        const char *name;
        QList<std::pair<QString, qint64>> files; // relative to the home, bytes
        QString excluded;                        // relative folder of the user's exclusions
        // In the order the scan gives them: the last row creates formhistory.sqlite first but
        // expects cookies.sqlite first. A size of 4096 stands for any size above 1, since the loop
        // below compares just the value 1 exactly.
        QList<Found> expected;
    } cases[] = {
        {"profiles Default and Profile n only",
         {{chromeData + "Default/History", 300},
          {chromeData + "Profile 1/History", 300},
          {chromeData + "System Profile/History", 300},
          {chromeData + "Guest Profile/History", 300}},
         {},
         {{chromeData + "Default/History", true, 4096, "History"},
          {chromeData + "Profile 1/History", true, 4096, "History"}}},
        {"cookies only in Network",
         {{chromeData + "Default/Network/Cookies", 300}},
         {},
         {{chromeData + "Default/Network/Cookies", true, 4096, "Cookies"}}},
        {"cookies in the profile and in Network",
         {{chromeData + "Default/Cookies", 300}, {chromeData + "Default/Network/Cookies", 300}},
         {},
         {{chromeData + "Default/Cookies", true, 4096, "Cookies"}}},
        {"empty journal counts one byte",
         {{chromeData + "Default/History-journal", 0}},
         {},
         {{chromeData + "Default/History-journal", true, 1, "History"}}},
        {"inside an excluded folder", {{chromeData + "Default/History", 300}}, chromeData, {}},
        {"form and shell histories start unselected",
         {{"Library/Application Support/Firefox/Profiles/x.default/formhistory.sqlite", 300},
          {"Library/Application Support/Firefox/Profiles/x.default/cookies.sqlite", 300},
          {".zsh_history", 300}},
         {},
         {{"Library/Application Support/Firefox/Profiles/x.default/cookies.sqlite", true, 4096, "Cookies"},
          {"Library/Application Support/Firefox/Profiles/x.default/formhistory.sqlite", false, 4096,
           "Form autofill history (off by default)"},
          {".zsh_history", false, 4096, "Terminal history"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each row, so the traces of one row cannot turn up in the next.
        TempHome home;
        for (const auto &[path, bytes] : c.files)
            home.makeFile(path, bytes);
        // The exclusion is needed for the scan alone. It is removed right afterwards, ahead of the
        // ASSERT that could leave the test with the setting still in place.
        if (!c.excluded.isEmpty())
            Defaults::shared().setValue(QStringLiteral("whitelist"), QStringList{home.filePath(c.excluded)});
        const QList<Found> got = found(home, PrivacyModel::scan());
        Defaults::shared().remove(QStringLiteral("whitelist"));
        // Both lists are indexed with the same i below, so their lengths have to match first.
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].path, c.expected[i].path);
            EXPECT_EQ(got[i].selected, c.expected[i].selected) << got[i].path.toStdString();
            EXPECT_EQ(got[i].label, c.expected[i].label) << got[i].path.toStdString();
            // A file's allocated size is a whole number of blocks; an empty one counts 1.
            if (c.expected[i].size == 1)
                EXPECT_EQ(got[i].size, 1);
            else
                EXPECT_GT(got[i].size, 1);
        }
    }
}

TEST(PrivacyModel, NothingFoundPublishesAnEmptyScan)
{
    TempHome home;
    PrivacyModel model;
    QSignalSpy scanning(&model, &PrivacyModel::scanningChanged);
    awaitFinished(model.refresh());
    EXPECT_TRUE(model.groups().isEmpty());
    // Tells a scan that found nothing from a model that has not scanned yet; the groups are empty
    // in both cases.
    EXPECT_TRUE(model.scannedOnce());
    EXPECT_FALSE(model.scanning());
    EXPECT_EQ(scanning.size(), 2); // on, then off
    EXPECT_EQ(model.selectedCount(), 0);
    // With no items none is unselected, so "all selected" holds for the empty list.
    EXPECT_TRUE(model.allSelected());
}

// Each row plants the same five traces, starts its browsers, sets the selection and cleans. It
// then compares who was asked to quit, how often they were checked, which files are left and which
// feedback was given. Browsers without a selected trace must not be asked, and those that stay
// keep their files while the others' traces are removed.
TEST(PrivacyModel, CleanQuitsBrowsersWithSelectedTracesAndSkipsTheOnesThatStay)
{
    const QString chromeHistory = chromeData + "Default/History";
    const QString chromeCookies = chromeData + "Default/Cookies";
    const QString braveHistory = "Library/Application Support/BraveSoftware/Brave-Browser/Default/History";
    const QString safariHistory = "Library/Safari/History.db";
    const QString recent =
        "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentDocuments.sfl2";
    const QString chrome = QStringLiteral("com.google.Chrome");
    const QString brave = QStringLiteral("com.brave.Browser");
    struct Case
    {
        const char *name;
        const char *language;
        QHash<QString, int> running;         // bundle id → quits on this check (0: never)
        // Without a value all five traces stay selected; with one, the test unticks everything and
        // ticks just these paths.
        std::optional<QStringList> selected; // none: the scan's own selection
        QStringList asked;                   // browsers asked to quit
        QStringList removed;
        QString toast; // empty: the clean-up report
    } cases[] = {
        {"quits on the third check", "en", {{chrome, 3}}, QStringList{chromeHistory}, {chrome}, {chromeHistory}, {}},
        {"never quits",
         "en",
         {{chrome, 0}},
         QStringList{chromeHistory},
         {chrome},
         {},
         "Google Chrome didn't quit — skipped"},
        {"running with nothing selected", "en", {{chrome, 0}}, QStringList{safariHistory}, {}, {safariHistory}, {}},
        {"two stay",
         "en",
         {{chrome, 0}, {brave, 0}},
         std::nullopt,
         {chrome, brave},
         {safariHistory, recent},
         "Google Chrome, Brave didn't quit — skipped"},
        {"two stay, in Chinese",
         "zh",
         {{chrome, 0}, {brave, 0}},
         std::nullopt,
         {chrome, brave},
         {safariHistory, recent},
         "Google Chrome、Brave 没有退出，已跳过"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row because the toast is worded in the current language, down to the
        // separator between the browser names.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        TempHome home;
        const QStringList all = {chromeHistory, chromeCookies, braveHistory, safariHistory, recent};
        for (const QString &path : all)
            home.makeFile(path, 100);
        // Declared before the model and therefore destroyed after it, since the model's opener
        // points into this object.
        Browsers browsers;
        for (auto it = c.running.begin(); it != c.running.end(); ++it)
            browsers.run(it.key(), it.value());
        PrivacyModel model;
        model.setQuitOpener(browsers.opener());
        // The first number limits the checks: one at once and fifty more. The expected count of 51
        // below for a browser that never quits depends on it.
        model.setQuitPace({51, 1});
        awaitFinished(model.refresh());
        // Rows without a selection of their own rely on all five traces being ticked by the scan.
        ASSERT_EQ(model.selectedCount(), all.size());
        if (c.selected) {
            model.setAllSelected(false);
            for (const PrivacyGroup &group : model.groups()) {
                for (const FileItem &item : group.items) {
                    // The items hold absolute paths and the rows relative ones, so the home's path
                    // is taken off before comparing.
                    if (c.selected->contains(QDir(home.path()).relativeFilePath(item.url)))
                        model.setItemSelected(item.id.toString(), true);
                }
            }
            // Catches a path in a row that matches no item, which would otherwise quietly clean
            // less than the row says.
            ASSERT_EQ(model.selectedCount(), c.selected->size());
        }
        FeedbackSpy reported(&model, Feedback::Kind::cleanup);
        FeedbackSpy toasts(&model, Feedback::Kind::toast);
        // The counter is not reset between rows, so its value is kept here and just the difference
        // is checked.
        const int restarts = platform::recentItemsRestarts();

        awaitFinished(model.clean());

        QStringList asked = browsers.asked();
        // Sorted on both sides: which browser is asked first is left open.
        asked.sort();
        QStringList expectedAsked = c.asked;
        expectedAsked.sort();
        EXPECT_EQ(asked, expectedAsked);
        // Checked until all quit, or fifty times after the first check.
        int checks = 0;
        // The browser that needs the most checks sets the number: 3 for the one that quits on the
        // third, 51 as soon as one never quits. A row that asks nobody leaves both values at 0,
        // which shows that the running browser was not even checked.
        int expectedChecks = 0;
        for (const QString &id : c.asked) {
            checks = std::max(checks, browsers.checks(id));
            expectedChecks = std::max(expectedChecks, c.running.value(id) > 0 ? c.running.value(id) : 51);
        }
        EXPECT_EQ(checks, expectedChecks);
        // A file must be gone exactly when the row lists it. In "two stay" the two Chrome files
        // and the Brave file remain, while the Safari history and the recent documents are
        // removed.
        for (const QString &path : all)
            EXPECT_EQ(QFile::exists(home.filePath(path)), !c.removed.contains(path)) << path.toStdString();
        // Feedback is either the report or the toast, not both. A browser that stayed turns it
        // into the toast even when other traces were removed, as in "two stay".
        if (c.toast.isEmpty()) {
            ASSERT_EQ(reported.size(), 1);
            EXPECT_TRUE(toasts.isEmpty());
            const RemoveResult result = reported.first().first().value<RemoveResult>();
            EXPECT_EQ(result.removed.size(), c.removed.size());
            EXPECT_TRUE(result.trashed.isEmpty()); // for good, never to the Trash
        } else {
            EXPECT_TRUE(reported.isEmpty());
            ASSERT_EQ(toasts.size(), 1);
            const Toast toast = toasts.first().first().value<Toast>();
            EXPECT_EQ(toast.title, c.toast);
            EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.circle.fill"));
            // The toast carries no record and does not speak of the Trash, in keeping with a
            // removal for good.
            EXPECT_FALSE(toast.recordID.has_value());
            EXPECT_FALSE(toast.inTrash);
        }
        // One restart is expected per clean-up, also in the row "never quits", where nothing was
        // removed.
        EXPECT_EQ(platform::recentItemsRestarts(), restarts + 1);
        // Scanned again: what is left is listed.
        EXPECT_EQ(found(home, model.groups()).size(), all.size() - c.removed.size());
        // The future returned by clean() covers the new scan too, so there is no second wait
        // before these checks.
        EXPECT_FALSE(model.scanning());
    }
    Defaults::shared().remove(QStringLiteral("language"));
}

TEST(PrivacyModel, SelectionOfGroupsAndAll)
{
    EnglishTexts english;
    TempHome home;
    home.makeFile(chromeData + "Default/History", 10);
    home.makeFile(chromeData + "Default/Cookies", 10);
    home.makeFile("Library/Safari/History.db", 10);
    home.makeFile(".zsh_history", 10);
    PrivacyModel model;
    awaitFinished(model.refresh());
    // Four files make three groups, because both Chrome traces share one and the shell history
    // belongs to the system traces.
    ASSERT_EQ(model.groups().size(), 3);
    EXPECT_EQ(model.selectedCount(), 3);
    EXPECT_FALSE(model.allSelected()); // the shell history starts unselected

    model.setGroupSelected(QStringLiteral("com.google.Chrome"), false);
    // Of the three ticked traces the two of Chrome are dropped, which leaves the Safari history.
    EXPECT_EQ(model.selectedCount(), 1);
    const QVariantList groups = model.groupsVariant();
    const QVariantMap chrome = groups.at(1).toMap();
    EXPECT_EQ(chrome.value("id").toString(), QStringLiteral("com.google.Chrome"));
    EXPECT_FALSE(chrome.value("allSelected").toBool());
    // The labels of a group's items are joined in item order, cookies before history.
    EXPECT_EQ(chrome.value("labels").toString(), QStringLiteral("Cookies · History"));
    EXPECT_TRUE(chrome.value("items").toList().first().toMap().value("path").toString().startsWith("~/Library/"));

    model.setAllSelected(true);
    // Selecting everything also ticks the shell history, which the scan itself had left
    // unselected.
    EXPECT_EQ(model.selectedCount(), 4);
    EXPECT_TRUE(model.allSelected());
}

// A result shown while the language changes takes the new language's group
// titles and trace labels at once, with the ticks the user made kept.
TEST(PrivacyModel, LabelsFollowALanguageChangeWithoutARescan)
{
    // Both directions are tried, so texts kept from the first language would show in either row.
    const struct
    {
        const char *from;
        const char *to;
        QString chromeLabels;
        QString systemTitle;
        QString shellLabel;
    } cases[] = {
        {"en", "zh", QStringLiteral("Cookies · 浏览历史"), QStringLiteral("系统记录"), QStringLiteral("终端命令历史")},
        {"zh", "en", QStringLiteral("Cookies · History"), QStringLiteral("System Traces"),
         QStringLiteral("Terminal history")},
    };
    TempHome home;
    home.makeFile(chromeData + "Default/History", 10);
    home.makeFile(chromeData + "Default/Cookies", 10);
    home.makeFile(".zsh_history", 10);
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.from));
        PrivacyModel model;
        awaitFinished(model.refresh());
        ASSERT_EQ(model.groups().size(), 2);
        // Passed without braces here and with them in the clean-up test; setItemSelected() is
        // given both forms.
        const QString shell = model.groups().at(1).items.first().id.toString(QUuid::WithoutBraces);
        model.setItemSelected(shell, true); // the user's own tick

        // Attached after the tick, so the one signal expected below belongs to the language
        // change.
        QSignalSpy view(&model, &PrivacyModel::viewChanged);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.to));
        EXPECT_EQ(view.size(), 1) << c.to;
        const QVariantList groups = model.groupsVariant();
        EXPECT_EQ(groups.at(0).toMap().value("labels").toString(), c.chromeLabels) << c.to;
        const QVariantMap system = groups.at(1).toMap();
        EXPECT_EQ(system.value("title").toString(), c.systemTitle) << c.to;
        EXPECT_EQ(system.value("items").toList().first().toMap().value("title").toString(), c.shellLabel) << c.to;
        // Two traces ticked by the scan plus the user's own. A new scan would have started the
        // shell history unselected again and given 2.
        EXPECT_EQ(model.selectedCount(), 3) << c.to;
    }
    Defaults::shared().remove(QStringLiteral("language"));
}

// A profile folder whose name holds a line break is shown on one line, the
// break as "⏎"; the item keeps its real path for the clean-up.
TEST(PrivacyModel, APathWithABreakIsShownOnOneLine)
{
    EnglishTexts english;
    TempHome home;
    home.makeFile(chromeData + "Profile 1\nWork/History", 10);
    PrivacyModel model;
    awaitFinished(model.refresh());
    ASSERT_EQ(model.groups().size(), 1);
    ASSERT_EQ(model.groups().first().items.size(), 1);
    // Checked apart from the shown path: with the sign in place of the break, the url would name a
    // file that does not exist.
    EXPECT_EQ(model.groups().first().items.first().url, home.filePath(chromeData + "Profile 1\nWork/History"));
    const QVariantMap row = model.groupsVariant().first().toMap().value("items").toList().first().toMap();
    EXPECT_EQ(row.value("path").toString(), "~/" + chromeData + QStringLiteral("Profile 1\u23CEWork/History"));
}

// On a Linux home the traces are the host's: the browsers' profiles under the
// configuration folder and ~/.mozilla, the desktop's list of recently used
// files and the shells' histories, each with the identity the scan saw and
// its real path.
TEST(PrivacyModel, ALinuxHomesTracesAreInItsOwnPlaces)
{
    EnglishTexts english;
    TempHome home{TempHome::LinuxLayout{}};
    const fixtures::LinuxHomeManifest m = fixtures::generateLinuxHome(home.path(), {});
    const QList<PrivacyGroup> groups = PrivacyModel::scan();

    QStringList ids, urls;
    for (const PrivacyGroup &group : groups) {
        ids << group.id;
        for (const FileItem &item : group.items) {
            urls << item.url;
            EXPECT_TRUE(item.snapshot.has_value()) << item.url.toStdString();
            // An item may be neither a protected place nor a folder above one; the added slash
            // keeps a name that merely begins the same from matching.
            for (const QString &place : m.protectedPlaces)
                EXPECT_FALSE(place == item.url || place.startsWith(item.url + "/")) << place.toStdString();
        }
    }
    EXPECT_EQ(ids, (QStringList{"chromium", "firefox", "system"}));
    // Compared without sorting, so the manifest has to list the traces in the order of the groups:
    // chromium, firefox, system.
    EXPECT_EQ(urls, m.privacyTraces);
    EXPECT_EQ(groups.at(1).bundleID, QStringLiteral("firefox"));
    // The second id under which the same browser may run; the clean-up test below depends on it to
    // notice a running "firefox-esr".
    EXPECT_EQ(groups.at(1).alsoRunsAs, QStringList{"firefox-esr"});

    struct Case
    {
        const char *path;
        bool selected;
        const char *label;
    } cases[] = {
        {".config/chromium/Default/Network/Cookies", true, "Cookies"},
        {".mozilla/firefox/abcd1234.default-esr/formhistory.sqlite", false, "Form autofill history (off by default)"},
        {".local/share/recently-used.xbel", true, "Recent items"},
        {".bash_history", false, "Terminal history"},
    };
    const QList<Found> all = found(home, groups);
    for (const Case &c : cases) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const Found &f) { return f.path == c.path; });
        // The iterator is read next, so a path that was not found ends the test here.
        ASSERT_NE(it, all.end()) << c.path;
        EXPECT_EQ(it->selected, c.selected) << c.path;
        EXPECT_EQ(it->label, QString::fromUtf8(c.label)) << c.path;
    }
    PrivacyModel model;
    awaitFinished(model.refresh());
    const QVariantMap chromium = model.groupsVariant().first().toMap();
    EXPECT_EQ(chromium.value("title").toString(), QStringLiteral("Chromium"));
    EXPECT_EQ(chromium.value("items").toList().first().toMap().value("path").toString(),
              QStringLiteral("~/.config/chromium/Default/History"));
}

// A profile, or the folder that holds its cookies, reached through a link is
// never entered: what lies behind the link is not the browser's to offer.
TEST(PrivacyModel, ALinkAtAProfilesPlaceIsNeverEntered)
{
    TempHome home{TempHome::LinuxLayout{}};
    // These names would be offered in a real profile, so an empty scan shows that none of the
    // three links was followed.
    home.makeFile("elsewhere/History", 100);
    home.makeFile("elsewhere/cookies.sqlite", 100);
    home.makeFile("elsewhere/Cookies", 100);
    // A real folder, so the scan can enter this profile and meets the link one level deeper, at
    // Network.
    home.makeDir(".config/google-chrome/Profile 1");
    home.makeDir(".mozilla/firefox");
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), home.filePath(".config/google-chrome/Default")));
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), home.filePath(".config/google-chrome/Profile 1/Network")));
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), home.filePath(".mozilla/firefox/x.default")));
    EXPECT_TRUE(PrivacyModel::scan().isEmpty());
}

// The clean-up of a Linux home: a browser is asked to quit under the desktop
// id it runs as, and Firefox running as "firefox-esr" keeps its traces.
TEST(PrivacyModel, ALinuxHomesCleanUpWaitsForTheBrowserUnderAnyOfItsIds)
{
    EnglishTexts english;
    TempHome home{TempHome::LinuxLayout{}};
    const fixtures::LinuxHomeManifest m = fixtures::generateLinuxHome(home.path(), {});
    Browsers browsers;
    // One browser quits on its second check and the other never does, so a single clean-up shows
    // both outcomes.
    browsers.run(QStringLiteral("chromium"), 2);
    browsers.run(QStringLiteral("firefox-esr"), 0);
    // The list has to be published before the model is asked which browsers run; otherwise the
    // "running" flag below could be read too early.
    ASSERT_TRUE(browsers.apps.waitUntilPublished());
    PrivacyModel model;
    model.setQuitOpener(browsers.opener());
    model.setQuitPace({51, 1});
    awaitFinished(model.refresh());
    const QVariantList shown = model.groupsVariant();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(1).toMap().value("running").toBool()); // Firefox, as firefox-esr
    FeedbackSpy toasts(&model, Feedback::Kind::toast);

    awaitFinished(model.clean());

    QStringList asked = browsers.asked();
    asked.sort();
    // The request goes to the id that is actually running, "firefox-esr", while the toast below
    // uses the browser's name.
    EXPECT_EQ(asked, (QStringList{"chromium", "firefox-esr"}));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().first().value<Toast>().title, QStringLiteral("Firefox didn't quit — skipped"));
    for (const QString &trace : m.privacyTraces) {
        // Two reasons to stay: Firefox did not quit, and the shell history was never selected. The
        // other traces must be gone.
        const bool kept = trace.contains("/.mozilla/") || trace.endsWith("/.bash_history");
        EXPECT_EQ(QFile::exists(trace), kept) << trace.toStdString();
    }
    for (const QString &place : m.protectedPlaces)
        EXPECT_TRUE(QFile::exists(place)) << place.toStdString();
}

// A browser writes its history, cookies and session back as it quits, often
// as new files: what the user chose is still cleared once it has quit, and
// nothing it did not list (the new journal) goes with it.
TEST(PrivacyModel, TracesABrowserRewritesAsItQuitsAreStillCleared)
{
    EnglishTexts english;
    TempHome home{TempHome::LinuxLayout{}};
    const QString profile = QStringLiteral(".mozilla/firefox/abcd1234.default-esr/");
    const QString cookies = profile + "cookies.sqlite";
    const QString wal = profile + "cookies.sqlite-wal";
    const QString session = profile + "sessionstore.jsonlz4";
    const QString form = profile + "formhistory.sqlite";
    const QString history = QStringLiteral(".config/chromium/Default/History");
    const QString journal = QStringLiteral(".config/chromium/Default/History-journal");
    const QString sessions = QStringLiteral(".config/chromium/Default/Sessions");
    for (const QString &path : {cookies, wal, session, form, history})
        home.makeFile(path, 100);
    // Sessions is offered as a whole folder, so a file that appears in it later is removed along
    // with it.
    home.makeFile(sessions + "/Session_1", 100);
    Browsers browsers;
    // Different limits, so the two browsers write their files back on different checks of the same
    // wait.
    browsers.run(QStringLiteral("firefox"), 2);
    browsers.run(QStringLiteral("chromium"), 3);
    ASSERT_TRUE(browsers.apps.waitUntilPublished());
    // Leaves another file with another size under the same path, so the clean-up cannot count on
    // finding the very file the scan saw. An ASSERT in here ends just the lambda, not the test.
    const auto rewrite = [&home](const QString &path, qint64 bytes) {
        // Written aside and renamed over the old one, as browsers save.
        home.makeFile(path + ".tmp", bytes);
        // QFile::rename() does not replace an existing file, so the old one has to go first.
        QFile::remove(home.filePath(path));
        ASSERT_TRUE(QFile::rename(home.filePath(path + ".tmp"), home.filePath(path)));
    };
    // Captures the test's locals by reference, which holds because the test waits for the clean-up
    // to finish before it leaves the scope.
    browsers.onQuit(QStringLiteral("firefox"), [&] {
        rewrite(cookies, 300); // the log checkpointed into the database
        // A selected trace that disappears by itself before the removal; the checks at the end
        // expect it to count neither as skipped nor as failed.
        QFile::remove(home.filePath(wal));
        rewrite(session, 200);
    });
    browsers.onQuit(QStringLiteral("chromium"), [&] {
        // The other way of saving: the history keeps its file and grows in place from 100 to 4100
        // bytes.
        QFile file(home.filePath(history));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(4000, 'h'));
        file.close();
        // The journal is a new file beside the listed ones and must stay, while Session_2 lies
        // inside the listed folder and goes with it.
        home.makeFile(journal, 10);
        home.makeFile(sessions + "/Session_2", 100);
    });
    PrivacyModel model;
    model.setQuitOpener(browsers.opener());
    model.setQuitPace({51, 1});
    awaitFinished(model.refresh());
    FeedbackSpy reported(&model, Feedback::Kind::cleanup);

    awaitFinished(model.clean());

    for (const QString &path : {cookies, wal, session, history, sessions})
        EXPECT_FALSE(QFile::exists(home.filePath(path))) << path.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(form)));    // not selected
    EXPECT_TRUE(QFile::exists(home.filePath(journal))); // not listed when the user chose
    ASSERT_EQ(reported.size(), 1);
    const RemoveResult result = reported.first().first().value<RemoveResult>();
    // Changed, replaced and vanished files must all pass without an entry here, or the user would
    // be told of a problem where the wish was carried out.
    EXPECT_TRUE(result.skipped.isEmpty());
    EXPECT_TRUE(result.failed.isEmpty());
}

// Runs real zsh lines and compares status and output, then looks for traces of arguments that were
// run as code. The arguments reach the line as $1 and $2, and their text must be printed
// unchanged.
TEST(RunZsh, StatusOutputAndArgumentsKeptOutOfTheLine)
{
    QTemporaryDir scratch;
    // Files that exist afterwards only if an argument was executed: one argument tries it by
    // command substitution, another by closing a quote.
    const QString x = scratch.filePath("x");
    const QString y = scratch.filePath("y");
    struct Case
    {
        const char *name;
        QString line;
        QStringList arguments;
        double timeout;
        // -1 means that the run itself failed, by its time limit or because the shell did not
        // start. An exit status of the shell is not negative, so the two cannot be confused.
        qint32 status;
        QString out;
    } cases[] = {
        {"exit status", "exit 3", {}, 20, 3, ""},
        {"output", "print -r -- hello", {}, 20, 0, "hello\n"},
        // Stopped at its time limit, it still exits with 0: the run failed.
        {"stopped at the time limit", "trap 'exit 0' TERM; while true; do sleep 0.05; done", {}, 0.3, -1, ""},
        {"command substitution in an argument",
         "print -r -- \"$1\"",
         {"$(touch " + x + ")"},
         20,
         0,
         "$(touch " + x + ")\n"},
        {"quote in an argument", "print -r -- $1 $2", {"'; touch " + y + " #", "*"}, 20, 0, "'; touch " + y + " # *\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ZshResult result = runZsh(c.line, c.arguments, c.timeout);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
    }
    // Matching output alone would not show that a command inside an argument also ran, so the
    // files are checked as well.
    EXPECT_FALSE(QFile::exists(x));
    EXPECT_FALSE(QFile::exists(y));

    // Through the tool resolver: a missing shell did not start.
    FakeTools tools;
    // The fake tools are set up after the table because its rows need the real shell.
    EXPECT_EQ(runZsh(QStringLiteral("exit 0"), {}, 5).status, -1);
}
