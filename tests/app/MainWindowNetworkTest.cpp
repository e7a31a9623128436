// The main window fetches nothing from the web for what it shows: an
// application whose desktop entry names itself with an <img> of a web address,
// opened in the uninstaller the way a second launch hands it over, makes no
// request to that address, in either language.
#include "app/Navigation.h"
#include "app/UninstallRequests.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/Defaults.h"
#include "support/FakeSystemStatus.h"
#include "support/LoopbackHttpServer.h"
#include "support/OpenMainWindow.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindowNetwork, AWebPictureInAnApplicationsNameIsNotFetched)
{
    TempHome home{TempHome::LinuxLayout{}};
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    LoopbackHttpServer server;
    const QString entry = home.filePath(".local/share/applications/tracker.desktop");
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Tool <img src=\"" + server.address().toUtf8()
               + "/pixel.png\">\nExec=true\n");
    file.close();

    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    UninstallerModel &uninstaller = *AppsPages::shared().uninstaller();
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        uninstaller.backToList(false);
        UninstallRequests::shared().openDroppedApps(QStringList{entry});
        ASSERT_TRUE(QTest::qWaitFor([&] { return uninstaller.phase() == UninstallerModel::Phase::review; }, 30000));
        SceneItems::settle();
        // The name is on screen; its picture would be asked for by now.
        EXPECT_FALSE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 2000))
            << server.requests().first().path.toStdString();
    }
    uninstaller.backToList(false);
    defaults.remove(QStringLiteral("language"));
}
