#include "app/PermissionCenter.h"
#include "foundation/Defaults.h"
#include "platform/LoginItem.h"
#include "platform/NotificationAuthorization.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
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
    QStringList opened;
    PermissionCenter center{services()};

    PermissionCenter::Services services()
    {
        Defaults::useMemoryBackend();
        PermissionCenter::Services s;
        s.probeFullDiskAccess = [this] { return fda; };
        s.notifications = &notifications;
        s.loginItem = &loginItem;
        s.runsFromAppBundle = [] { return true; };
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
        f.center.refresh();
        EXPECT_EQ(f.center.allGranted(), all) << status;
    }
}

TEST(PermissionCenterTest, AsksOnceThenSendsTheUserToSettings)
{
    Fixture f;
    f.center.requestNotifications();
    EXPECT_EQ(f.notifications.requests, 1);
    EXPECT_EQ(f.center.notifications(), 2);

    f.notifications.status = 1; // the user turned them off later
    f.center.refresh();
    f.center.requestNotifications();
    EXPECT_EQ(f.notifications.requests, 1);
    EXPECT_EQ(f.opened, QStringList{"x-apple.systempreferences:com.apple.Notifications-Settings.extension"});
}

TEST(PermissionCenterTest, LoginItemIsAnAutostartEntryInTheHome)
{
    Fixture f;
    EXPECT_FALSE(f.center.loginItem());
    EXPECT_TRUE(f.center.updateLoginItem(true));
    const QString entry = f.home.filePath(".config/autostart/vesk.desktop");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=\"/opt/vesk/bin/vesk\" --login-launch\n"));
    f.center.refresh();
    EXPECT_TRUE(f.center.loginItem());
    EXPECT_TRUE(f.center.updateLoginItem(false));
    f.center.refresh();
    EXPECT_FALSE(f.center.loginItem());
}

} // namespace
