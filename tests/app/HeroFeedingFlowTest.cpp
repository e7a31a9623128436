// Feeding the Overview's mascot in the main window, on a generated home: two
// files dropped on it and confirmed land in the Trash as one record with its
// toast, and once digested the mascot says its meal and its new flavour.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoFeeder.h"
#include "mascot/PemmoHeroState.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drags `urls` from outside over `point` of the window and lets go there.
void dropOn(QQuickWindow *window, QPointF point, const QList<QUrl> &urls)
{
    // The events hold a pointer to this object, not a copy. sendEvent returns after the event has
    // been handled, so a local one lives long enough.
    QMimeData mime;
    mime.setUrls(urls);
    // The whole drag is played, not just its end: Qt Quick hands a drop to the items that accepted
    // the drag when it entered, so a lone QDropEvent would reach nothing.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

// Each stage is started by the one before and finishes in its own time, so the test polls with
// qWaitFor, which keeps the event loop running, for up to 30 seconds a stage. Stages that later
// lines build on use ASSERT; the mascot's lines at the end use EXPECT, so the tidying up still
// runs when one of them fails.
TEST(HeroFeedingFlow, TwoFilesDroppedOnTheMascotAreEatenDigestedAndUndoable)
{
    // Declared first and therefore destroyed last, after the engine and its window are gone.
    TempHome home;
    fixtures::MacHomeOptions options;
    options.files = 20;
    fixtures::generateMacHome(home.path(), options);
    FakeVolumes volumes;
    FakeMemoryStats memory;
    // The memory backend is chosen before the settings are written. English matters here: the
    // button, the toast, the record title and the mascot's lines are all compared as English text.
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    CleanHistory::resetMemo();
    // Both connections to CleanRecords are made before the drop, because the record comes out of
    // the meal itself.
    CleanHistory::attachTo(CleanRecords::shared());
    ShellWiring::connectCleanRecords(CleanRecords::shared());
    const QStringList files{home.makeFile(QStringLiteral("Downloads/Setup.dmg"), 60'000),
                            home.makeFile(QStringLiteral("Downloads/Tool.pkg"), 20'000)};

    // Created before the engine, so that warnings from loading the window count in the check at
    // the end.
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    window->requestActivate();
    Navigation::shared().navigate(Page::dashboard);
    SceneItems::settle();
    QQuickItem *hero = SceneItems::named(window->contentItem(), QStringLiteral("pemmoHero"));
    ASSERT_NE(hero, nullptr);
    // Gives null when the property is missing or has another type, which the next check turns into
    // a failure.
    auto *state = hero->property("state").value<PemmoHeroState *>();
    ASSERT_NE(state, nullptr);
    // The program in front, as a person using it has it.
    state->setApplicationActive(true);
    QQuickItem *touch = SceneItems::named(hero, QStringLiteral("heroTouch"));
    ASSERT_NE(touch, nullptr);
    // Past the greeting of the visit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->brain()->bubble(); }, 30000));

    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    // The drop needs window coordinates, while the touch area knows its own. For an area of 200 by
    // 100 the point (100, 50) is mapped to wherever that centre lies in the scene.
    dropOn(window, touch->mapToScene(QPointF(touch->width() / 2, touch->height() / 2)), urls);
    // The drop leads to a plan and a question; the files move after the click on the confirm
    // button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->feeder()->hasPlan(); }, 30000)) << "the dialog";
    EXPECT_EQ(state->feeder()->count(), 2);
    // Searched from the window's content item, not from the mascot, since a dialog need not be a
    // child of the item that opened it.
    QQuickItem *confirm = SceneItems::find(window->contentItem(), [](const QQuickItem &item) {
        return item.property("text").toString() == QLatin1String("Feed Pemmo");
    });
    ASSERT_NE(confirm, nullptr);
    SceneItems::click(window, *confirm);

    // In the fixture's Trash, as one record, with its toast.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::load().size() == 1; }, 30000));
    // Both halves of the move are checked: Downloads/Setup.dmg is gone and .Trash/Setup.dmg exists
    // under the same file name.
    for (const QString &file : files) {
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral(".Trash/") + QFileInfo(file).fileName())));
    }
    const CleanRecord record = CleanHistory::load().first();
    EXPECT_EQ(record.title, QStringLiteral("Fed Pemmo: Setup.dmg + 1 more"));
    // The toast gets a wait of its own, as the stored record does not prove that the toast is
    // already up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages::shared().toast().has_value(); }, 30000));
    EXPECT_TRUE(Messages::shared().toast()->title.startsWith(QStringLiteral("Pemmo ate ")));
    EXPECT_EQ(Messages::shared().toast()->recordID, record.id);

    // Digested: the meal's line, then the new flavour.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return state->brain()->bubble().value_or(QString()).startsWith(QStringLiteral("*burp* Ate ")); }, 30000))
        << state->brain()->bubble().value_or(QString()).toStdString();
    // An empty bubble compares unequal to the text, so the pause between two lines just keeps the
    // wait going.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return state->brain()->bubble() == QStringLiteral("New flavor: Old Installers!"); }, 30000))
        << state->brain()->bubble().value_or(QString()).toStdString();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    // The toast, the history and the records object are shared by the whole process, so they are
    // put back for the tests that run after this one.
    Messages::shared().setToast(std::nullopt);
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}

} // namespace
