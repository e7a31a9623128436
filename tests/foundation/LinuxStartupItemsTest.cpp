#include "foundation/LaunchItem.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// A Linux home's start-up items: autostart entries (Hidden=true switches one
// off; the user's entry of an id wins over the system's) and the user's
// systemd services and timers (on when a target wants them).
TEST(LinuxStartupItems, AutostartEntriesAndUserUnits)
{
    TempHome home{TempHome::LinuxLayout{}};
    write(home.filePath(".config/autostart/tray.desktop"), "[Desktop Entry]\nName=Tray\nExec=/usr/bin/tray --quiet\n");
    write(home.filePath(".config/autostart/chat.desktop"), "[Desktop Entry]\nName=Chat\nExec=chat\nHidden=true\n");
    // This program's own login item ("Open at login") is not the user's item.
    write(home.filePath(".config/autostart/vesk.desktop"),
          "[Desktop Entry]\nName=Vesk\nExec=/opt/vesk/vesk --login-launch\n");
    write(home.systemPath("/etc/xdg/autostart/chat.desktop"), "[Desktop Entry]\nName=System Chat\nExec=chat\n");
    write(home.systemPath("/etc/xdg/autostart/updates.desktop"), "[Desktop Entry]\nName=Updates\nExec=upd\n");
    write(home.filePath(".config/systemd/user/sync.service"), "[Service]\nExecStart=/usr/bin/true\n");
    write(home.filePath(".config/systemd/user/idle.service"), "[Service]\nExecStart=/usr/bin/true\n");
    QDir().mkpath(home.filePath(".config/systemd/user/default.target.wants"));
    QFile::link(home.filePath(".config/systemd/user/sync.service"),
                home.filePath(".config/systemd/user/default.target.wants/sync.service"));
    // A job on a schedule: its timer is what the timers target wants.
    write(home.filePath(".config/systemd/user/backup.service"), "[Service]\nExecStart=/usr/bin/true\n");
    write(home.filePath(".config/systemd/user/backup.timer"),
          "[Timer]\nOnCalendar=daily\n[Install]\nWantedBy=timers.target\n");
    QDir().mkpath(home.filePath(".config/systemd/user/timers.target.wants"));
    QFile::link(home.filePath(".config/systemd/user/backup.timer"),
                home.filePath(".config/systemd/user/timers.target.wants/backup.timer"));

    struct Case
    {
        const char *label;
        QString url;
        LaunchItem::Domain domain;
        bool disabled;
    } cases[] = {
        {"backup", home.filePath(".config/systemd/user/backup.service"), LaunchItem::Domain::userAgent, true},
        {"backup timer", home.filePath(".config/systemd/user/backup.timer"), LaunchItem::Domain::userAgent, false},
        {"Chat", home.filePath(".config/autostart/chat.desktop"), LaunchItem::Domain::userAgent, true},
        {"idle", home.filePath(".config/systemd/user/idle.service"), LaunchItem::Domain::userAgent, true},
        {"sync", home.filePath(".config/systemd/user/sync.service"), LaunchItem::Domain::userAgent, false},
        {"Tray", home.filePath(".config/autostart/tray.desktop"), LaunchItem::Domain::userAgent, false},
        {"Updates", "/etc/xdg/autostart/updates.desktop", LaunchItem::Domain::systemAgent, false},
    };
    const QList<LaunchItem> items = LaunchItem::scanAll();
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(items[i].label, QString::fromLatin1(c.label));
        EXPECT_EQ(items[i].url, c.url) << c.label;
        EXPECT_EQ(items[i].domain, c.domain) << c.label;
        EXPECT_EQ(items[i].isDisabled, c.disabled) << c.label;
    }
    EXPECT_EQ(items[5].program, "/usr/bin/tray");
}

// An autostart entry shows its name in the session's language, while its
// label, what the product knows the item by (the background-item watch
// among others), stays Name= whatever the language: a desktop switched to
// Chinese lists 云同步器, never a new item.
TEST(LinuxStartupItems, AnEntryShowsItsTranslatedNameAndKeepsItsLabel)
{
    TempHome home{TempHome::LinuxLayout{}};
    write(home.filePath(".config/autostart/syncer.desktop"),
          "[Desktop Entry]\nName=Cloud Syncer\nName[zh_CN]=\xe4\xba\x91\xe5\x90\x8c\xe6\xad\xa5\xe5\x99\xa8\n"
          "Exec=/usr/bin/true\n");
    const char *const variables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    struct Saved
    {
        const char *const *names;
        std::optional<QByteArray> values[4];
        explicit Saved(const char *const *n)
            : names(n)
        {
            for (int i = 0; i < 4; ++i)
                values[i] = qEnvironmentVariableIsSet(names[i]) ? std::optional(qgetenv(names[i])) : std::nullopt;
        }
        ~Saved()
        {
            for (int i = 0; i < 4; ++i)
                values[i] ? qputenv(names[i], *values[i]) : qunsetenv(names[i]);
        }
    } saved{variables};
    for (const char *variable : variables)
        qunsetenv(variable);

    const struct
    {
        const char *lang;
        QString shown;
    } cases[] = {
        {"C.UTF-8", QStringLiteral("Cloud Syncer")},
        {"zh_CN.UTF-8", QStringLiteral("云同步器")},
    };
    for (const auto &c : cases) {
        qputenv("LANG", c.lang);
        const QList<LaunchItem> items = LaunchItem::scanAll();
        ASSERT_EQ(items.size(), 1) << c.lang;
        EXPECT_EQ(items[0].label, QStringLiteral("Cloud Syncer")) << c.lang;
        EXPECT_EQ(items[0].displayName(), c.shown) << c.lang;
        EXPECT_EQ(items[0].appName(), c.shown) << c.lang;
    }
}
