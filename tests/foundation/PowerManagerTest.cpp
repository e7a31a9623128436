#include "foundation/PowerManager.h"

#include "foundation/DirectoryIOBudget.h"
#include "platform/power/PowerSource.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FakePowerSource : public platform::PowerSource
{
public:
    platform::PowerState state;
    platform::PowerState read() const override { return state; }
};

void writeSupply(const QString &root, const QString &name, const QByteArray &type, const char *key,
                 const QByteArray &value)
{
    QDir().mkpath(root + QLatin1Char('/') + name);
    QFile t(root + QLatin1Char('/') + name + QStringLiteral("/type"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(type + '\n');
    QFile v(root + QLatin1Char('/') + name + QLatin1Char('/') + QLatin1String(key));
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write(value + '\n');
}

} // namespace

TEST(PowerSource, SysfsSupplies)
{
    QTemporaryDir dir;
    const platform::SysfsPowerSource source(dir.path());
    EXPECT_FALSE(source.read().onBattery.has_value()); // nothing listed: cannot tell
    EXPECT_FALSE(platform::SysfsPowerSource(dir.filePath(QStringLiteral("absent"))).read().onBattery.has_value());

    writeSupply(dir.path(), QStringLiteral("BAT0"), "Battery", "present", "1");
    writeSupply(dir.path(), QStringLiteral("AC"), "Mains", "online", "0");
    EXPECT_EQ(source.read().onBattery, true);
    writeSupply(dir.path(), QStringLiteral("AC"), "Mains", "online", "1");
    EXPECT_EQ(source.read().onBattery, false);
    EXPECT_FALSE(source.read().thermal.has_value());
}

TEST(PowerManager, LevelFeedsTheBudget)
{
    FakePowerSource fake;
    platform::PowerSource::setForTesting(&fake);
    PowerManager &manager = PowerManager::shared();
    DirectoryIOBudget &budget = DirectoryIOBudget::shared();
    QSignalSpy spy(&manager, &PowerManager::levelChanged);

    manager.refresh(); // the host cannot tell anything: normal, not hot
    EXPECT_EQ(manager.level(), PowerLevel::normal);
    EXPECT_EQ(budget.level(), PowerLevel::normal);

    fake.state.onBattery = true;
    manager.refresh();
    EXPECT_EQ(manager.level(), PowerLevel::economical);
    EXPECT_EQ(budget.level(), PowerLevel::economical);
    EXPECT_EQ(budget.limit(), 2);

    fake.state.thermal = platform::PowerState::Thermal::serious;
    manager.refresh();
    EXPECT_TRUE(budget.hot());
    EXPECT_EQ(budget.limit(), 1);

    fake.state = {};
    fake.state.lowPowerMode = true;
    manager.refresh();
    EXPECT_EQ(manager.level(), PowerLevel::minimal);
    EXPECT_FALSE(budget.hot());

    fake.state = {};
    manager.refresh();
    EXPECT_EQ(budget.level(), PowerLevel::normal);
    EXPECT_EQ(spy.count(), 3); // economical, minimal, normal: heat alone is no level change

    platform::PowerSource::setForTesting(nullptr);
}
