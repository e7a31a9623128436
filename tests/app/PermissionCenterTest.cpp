#include "app/PermissionCenter.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "platform/apps/LoginItem.h"
#include "platform/desktop/NotificationAuthorization.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FakeNotifications : public platform::NotificationAuthorization
{
public:
    int status = 0;
    int requests = 0;
    void currentStatus(QObject *, std::function<void(int)> done) override { done(status); }
    void requestAuthorization(QObject *, std::function<void(bool)> done) override
    {
        ++requests;
        status = 2;
        done(true);
    }
};

struct Fixture
{
    TempHome home;
    FakeNotifications notifications;
    platform::LoginItem loginItem{PermissionCenter::autostartFolder(), "/opt/vesk/bin/vesk"};
    bool fda = false;
    bool fdaPaneExists = false;
    int fdaPaneOpened = 0;
    QStringList opened;
    PermissionCenter center{services()};

    Fixture() { EXPECT_TRUE(settled()); }
    // The probes run on the pool and read this fixture: none outlives it.
    ~Fixture() { EXPECT_TRUE(settled()); }

    // Waits for the probes under way to answer.
    bool settled()
    {
        return QTest::qWaitFor([this] { return !center.probing(); }, 30000);
    }
    // A refresh, waited for. Its probe may have answered before the wait
    // began: the answer is then applied inside refresh() itself.
    bool refresh()
    {
        QSignalSpy refreshed(&center, &PermissionCenter::refreshed);
        center.refresh();
        return !refreshed.isEmpty() || refreshed.wait(30000);
    }

    PermissionCenter::Services services()
    {
        Defaults::useMemoryBackend();
        PermissionCenter::Services s;
        s.probeFullDiskAccess = [this] { return fda; };
        s.notifications = &notifications;
        s.loginItem = &loginItem;
        s.runsFromAppBundle = [] { return true; };
        s.openFullDiskAccessSettings = [this] {
            ++fdaPaneOpened;
            return fdaPaneExists;
        };
        s.openSystemSettings = [this](const QString &url) {
            opened << url;
            return false;
        };
        return s;
    }
};

TEST(PermissionCenterTest, AllGrantedNeedsAuthorizedNotifications)
{
    Fixture f;
    f.fda = true;
    ASSERT_TRUE(f.center.updateLoginItem(true));
    for (const auto &[status, all] : {std::pair{3, false}, std::pair{4, false}, std::pair{2, true}}) {
        f.notifications.status = status;
        ASSERT_TRUE(f.refresh());
        EXPECT_EQ(f.center.allGranted(), all) << status;
    }
}

TEST(PermissionCenterTest, AsksOnceThenSendsTheUserToSettings)
{
    Fixture f;
    f.center.requestNotifications();
    EXPECT_EQ(f.notifications.requests, 1);
    // The answer is read again off the GUI thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.center.notifications() == 2; }, 30000));
    EXPECT_EQ(f.center.notifications(), 2);

    f.notifications.status = 1; // the user turned them off later
    ASSERT_TRUE(f.refresh());
    f.center.requestNotifications();
    EXPECT_EQ(f.notifications.requests, 1);
    EXPECT_EQ(f.opened, QStringList{"x-apple.systempreferences:com.apple.Notifications-Settings.extension"});
}

// A button whose settings pane this system lacks says so on its row; a pane
// that opens clears the line.
TEST(PermissionCenterTest, MissingSettingsPanesAreSaidOnTheirRow)
{
    Fixture f;
    EXPECT_TRUE(f.center.notes().isEmpty());
    f.center.openFullDiskAccessSettings();
    EXPECT_EQ(f.fdaPaneOpened, 1);
    EXPECT_EQ(f.center.notes().value("fda").toString(), FS::fullDiskAccessSettingsMissing());
    f.fdaPaneExists = true;
    f.center.openFullDiskAccessSettings();
    EXPECT_FALSE(f.center.notes().contains("fda"));

    f.center.requestNotifications(); // the first time asks, no pane involved
    EXPECT_FALSE(f.center.notes().contains("notifications"));
    f.notifications.status = 1;
    ASSERT_TRUE(f.refresh());
    f.center.requestNotifications();
    EXPECT_EQ(f.opened.size(), 1);
    EXPECT_FALSE(f.center.notes().value("notifications").toString().isEmpty());
}

// A note written in one language is shown in the other after a switch, with
// a change announced for the page to read it again.
TEST(PermissionCenterTest, NotesFollowTheLanguage)
{
    Fixture f;
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    f.notifications.status = 1;
    ASSERT_TRUE(f.refresh());
    f.center.requestNotifications();
    f.center.openFullDiskAccessSettings();
    const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const char *key : {"fda", "notifications"})
        EXPECT_TRUE(f.center.notes().value(key).toString().contains(han)) << key;

    QSignalSpy changed(&f.center, &PermissionCenter::notesChanged);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_GE(changed.count(), 1);
    for (const char *key : {"fda", "notifications"}) {
        const QString note = f.center.notes().value(key).toString();
        EXPECT_FALSE(note.isEmpty()) << key;
        EXPECT_FALSE(note.contains(han)) << key << ": " << note.toStdString();
    }
    Defaults::shared().remove(QStringLiteral("language"));
}

TEST(PermissionCenterTest, LoginItemIsAnAutostartEntryInTheHome)
{
    Fixture f;
    EXPECT_FALSE(f.center.loginItem());
    EXPECT_TRUE(f.center.updateLoginItem(true));
    const QString entry = f.home.filePath(".config/autostart/vesk.desktop");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/opt/vesk/bin/vesk\" --login-launch\n"));
    // The session's list of start-up programs names it as the window does.
    EXPECT_TRUE(text.contains("\nName=Pemmo\n"));
    ASSERT_TRUE(f.refresh());
    EXPECT_TRUE(f.center.loginItem());
    EXPECT_TRUE(f.center.updateLoginItem(false));
    ASSERT_TRUE(f.refresh());
    EXPECT_FALSE(f.center.loginItem());
}

// The program's own center is made once per process, by whichever window
// came first. Its login item is the entry in the home of the moment, never in
// the home the center was made in (a test home gone since, or the user's
// own when a window opened before any test home).
TEST(PermissionCenterTest, TheProgramsLoginItemIsInTheHomeOfTheMoment)
{
    {
        TempHome earlier;
        PermissionCenter::shared();
    }
    TempHome home;
    PermissionCenter &center = PermissionCenter::shared();
    EXPECT_FALSE(center.refreshLoginItem());
    EXPECT_TRUE(center.updateLoginItem(true));
    EXPECT_TRUE(QFile::exists(home.filePath(".config/autostart/vesk.desktop")));
    EXPECT_TRUE(center.refreshLoginItem());
    EXPECT_TRUE(center.updateLoginItem(false));
    EXPECT_FALSE(center.refreshLoginItem());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !center.probing(); }, 30000));
}

} // namespace

#include "app/AppEngine.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"

#include <QDir>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(PermissionsViewTest, IntroChoosesTheModeAndFinishingMarksTheFirstRun)
{
    TempHome home;
    Defaults::useMemoryBackend();
    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vesk/App/qml/PermissionsView.qml")));
    std::unique_ptr<QObject> view(component.createWithInitialProperties({{"intro", true}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_TRUE(view->property("showIntro").toBool());

    // Both steps are rendered for people to look at (screens/permissions/).
    QQuickWindow window;
    auto *item = qobject_cast<QQuickItem *>(view.get());
    ASSERT_NE(item, nullptr);
    item->setParentItem(window.contentItem());
    const QString dir = QStringLiteral(VESK_SCREENS_DIR "/permissions");
    QDir().mkpath(dir);
    const auto shoot = [&](const QString &name) {
        // A step built when first shown has its size after the next layout pass.
        QTest::qWait(20);
        window.resize(int(item->implicitWidth()), int(item->implicitHeight()));
        item->setSize(window.size());
        window.show();
        for (int i = 0; i < 10; ++i)
            QTest::qWait(20);
        EXPECT_TRUE(window.grabWindow().save(dir + QLatin1Char('/') + name));
    };
    shoot(QStringLiteral("intro.png"));

    QMetaObject::invokeMethod(view.get(), "chooseMode", Q_ARG(QVariant, true));
    EXPECT_EQ(Defaults::shared().boolValue("simpleMode"), true);
    EXPECT_EQ(Defaults::shared().doubleValue("textScale"), 1.15);
    QMetaObject::invokeMethod(view.get(), "chooseMode", Q_ARG(QVariant, false));
    EXPECT_EQ(Defaults::shared().doubleValue("textScale"), 1.0);

    view->setProperty("showIntro", false);
    shoot(QStringLiteral("permissions.png"));
    auto *finish = view->findChild<QObject *>("finishButton");
    ASSERT_NE(finish, nullptr);
    const QString label = finish->property("text").toString();
    EXPECT_TRUE(label == "Later" || label == "稍后再说") << label.toStdString();

    QSignalSpy done(view.get(), SIGNAL(done()));
    QMetaObject::invokeMethod(view.get(), "finish");
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(PermissionCenter::shared().onboarded());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The note under the permissions reads in about even lines at every text
// size, never with its last word alone ("…无法跳 / 过。").
TEST(PermissionsViewTest, TheAdministratorNoteWrapsEvenly)
{
    TempHome home;
    Defaults::useMemoryBackend();
    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    for (const char *language : {"zh", "en"}) {
        for (const double scale : {1.0, 1.15, 1.3, 1.4}) {
            SCOPED_TRACE(testing::Message() << language << " " << scale);
            Defaults::shared().setValue("language", QString::fromLatin1(language));
            Defaults::shared().setValue("textScale", scale);
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vesk/App/qml/PermissionsView.qml")));
            std::unique_ptr<QObject> view(component.createWithInitialProperties({{"intro", false}}));
            ASSERT_TRUE(view) << component.errorString().toStdString();
            QQuickWindow window;
            auto *item = qobject_cast<QQuickItem *>(view.get());
            ASSERT_NE(item, nullptr);
            item->setParentItem(window.contentItem());
            QTest::qWait(20);
            item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
            for (int i = 0; i < 5; ++i)
                QTest::qWait(20);
            auto *note = view->findChild<QQuickItem *>("adminNote");
            ASSERT_NE(note, nullptr);
            const QList<int> lengths = SceneItems::lineLengths(*note);
            EXPECT_EQ(lengths.size(), note->property("lineCount").toInt());
            if (lengths.size() == 2) {
                EXPECT_GE(lengths.last() * 3, lengths.first() + lengths.last())
                    << lengths.first() << "/" << lengths.last();
                // …and it breaks between its phrases, not inside a word
                // ("…管理员密码 / 框，…").
                const QString text = note->property("text").toString();
                const QChar before = text.at(lengths.first() - 1);
                EXPECT_TRUE(before.isSpace() || before.isPunct()) << text.left(lengths.first()).toStdString();
            }
        }
    }
    Defaults::shared().remove("textScale");
    Defaults::shared().remove("language");
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

} // namespace
