/*
 * Checks that a running process is traced back to the .app bundle its program lies in. The first
 * test builds a bundle on disk, starts its program and looks for that process in the list,
 * comparing identifier, name and path. The second gives bundleOfExecutable bare paths, with no
 * process or file behind them.
 */
#include "platform/processes/RunningApplications.h"
#include "support/TempHome.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// An .app bundle whose program is a copy of sleep(1).
QString makeBundle(TempHome &home, const QString &name, const QString &id)
{
    // This is the innermost folder, which holds the program; the bundle's root, compared as
    // bundlePath later, lies two levels up.
    const QString bundle = home.makeDir("Applications/" + name + ".app/Contents/MacOS");
    QFile plist(home.filePath("Applications/" + name + ".app/Contents/Info.plist"));
    plist.open(QIODevice::WriteOnly);
    plist.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>%1</string>
<key>CFBundleName</key><string>%2</string>
</dict></plist>)")
                    .arg(id, name)
                    .toUtf8());
    // Closing flushes the plist to disk before anything reads it.
    plist.close();
    const QString program = bundle + "/" + name;
    QFile::copy(QStringLiteral("/bin/sleep"), program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    return program;
}

} // namespace

TEST(ProcRunningApplications, FindsAProgramRunningFromABundle)
{
    TempHome home;
    const QString program = makeBundle(home, "Sleeper", "com.example.sleeper");
    QProcess process;
    process.start(program, {QStringLiteral("60")});
    ASSERT_TRUE(process.waitForStarted());

    const QList<platform::RunningApplication> apps = platform::ProcRunningApplications().list();
    // The pid is compared while the process still runs, since processId() falls back to 0 once it
    // has ended.
    const auto it = std::find_if(apps.begin(), apps.end(), [&](const auto &a) { return a.pid == process.processId(); });
    // Stopped before the assertions, so a failed one does not return with the process still
    // running.
    process.kill();
    process.waitForFinished();
    ASSERT_NE(it, apps.end());
    EXPECT_EQ(it->bundleIdentifier, "com.example.sleeper");
    EXPECT_EQ(it->localizedName, "Sleeper");
    EXPECT_EQ(it->bundlePath, home.filePath("Applications/Sleeper.app"));
}

TEST(ProcRunningApplications, BundleOfAnExecutableIsTheInnermost)
{
    using P = platform::ProcRunningApplications;
    EXPECT_EQ(P::bundleOfExecutable("/Applications/Outer.app/Contents/Frameworks/Helper.app/Contents/MacOS/h"),
              "/Applications/Outer.app/Contents/Frameworks/Helper.app");
    EXPECT_EQ(P::bundleOfExecutable("/usr/bin/sleep"), QString());
    // An .app folder alone is not enough: without Contents/MacOS below it the result is empty.
    EXPECT_EQ(P::bundleOfExecutable("/Applications/Odd.app/run"), QString());
}
