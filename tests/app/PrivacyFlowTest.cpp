// The privacy page end to end in the main window: a generated home is
// scanned from the start view, the default selection is cleared after the
// confirmation, and the rescan shows only the form and shell histories, which
// start unselected. Keeps a picture of each state.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/PrivacyModel.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SceneItems::click;
using SceneItems::findItem;

// Puts every picture of this test in the one privacy directory, so the calls below give only the
// name of the state.
void savePicture(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("privacy")), name);
}

// Flattens the groups into one sorted list of paths, so a comparison depends neither on the order
// of the groups nor on the order within one. Duplicates stay in: a trace listed twice makes the
// list longer than the manifest's and fails the equality check.
QStringList listed(const PrivacyModel &model)
{
    QStringList paths;
    for (const PrivacyGroup &group : model.groups()) {
        for (const FileItem &item : group.items)
            paths << item.url;
    }
    paths.sort();
    return paths;
}

} // namespace

TEST(PrivacyFlow, ScanClearDefaultsAndRescan)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running; // no browser runs
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    // Fixed to English because the steps below find the buttons by their visible texts, "Scan" and
    // "Clear", and read the start of the English feedback title.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    fixtures::MacHomeOptions options;
    options.files = 300;
    options.privacyTraces = true;
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    // Paired with detachFrom at the end, as the shared records live on after this test.
    CleanHistory::attachTo(CleanRecords::shared());

    // Stands before the engine so that warnings from loading the window are collected too.
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::privacy);
    SceneItems::settle();
    PrivacyModel &privacy = *CleaningPages::shared().privacy();

    QQuickItem *view = findItem(window->contentItem(), QStringLiteral("page_privacy"));
    ASSERT_NE(view, nullptr);
    // The page waits for the user's first scan.
    EXPECT_FALSE(privacy.scannedOnce());
    EXPECT_NE(findItem(view, QStringLiteral("privacyStart")), nullptr);
    savePicture(window, QStringLiteral("start"));

    click(window, view, QStringLiteral("Scan"));
    // Both conditions are needed: the first scan has been made and none is still running, so the
    // list read next is final.
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacy.scannedOnce() && !privacy.scanning(); }, 30000));
    SceneItems::settle();
    QStringList expected = manifest.privacyTraces + manifest.optionalTraces;
    expected.sort();
    EXPECT_EQ(listed(privacy), expected);
    // The equality above fails for a decoy as well; this loop names the one that slipped in.
    for (const QString &decoy : manifest.decoyTraces)
        EXPECT_FALSE(listed(privacy).contains(decoy)) << decoy.toStdString();
    EXPECT_NE(findItem(view, QStringLiteral("privacyICloudNote")), nullptr);
    EXPECT_NE(findItem(view, QStringLiteral("privacyGroupBox_safari")), nullptr);
    // A browser's box is on when all its traces are chosen, mixed when some
    // are (its off-by-default ones left out), off when none.
    int mixed = 0;
    for (const QVariant &entry : privacy.groupsVariant()) {
        const QVariantMap group = entry.toMap();
        int chosen = 0;
        const QVariantList items = group.value("items").toList();
        for (const QVariant &item : items)
            chosen += item.toMap().value("selected").toBool() ? 1 : 0;
        // The box's numbers run 0 for all, 1 for some, 2 for none: with three traces, three chosen
        // give 0, two give 1 and none gives 2. This number hides the path list of the same name
        // outside the loop.
        const int expected = chosen == items.size() ? 0 : chosen > 0 ? 1 : 2;
        mixed += expected == 1 ? 1 : 0;
        const QQuickItem *box = findItem(view, QStringLiteral("privacyGroupBox_") + group.value("id").toString());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->property("boxState").toInt(), expected) << group.value("id").toString().toStdString();
    }
    EXPECT_GE(mixed, 1) << "the planted home has off-by-default traces";
    savePicture(window, QStringLiteral("result"));
    defaults.setValue(QStringLiteral("language"), QStringLiteral("zh"));
    SceneItems::settle();
    savePicture(window, QStringLiteral("result-zh"));
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    SceneItems::settle();
    // A new language builds the page anew.
    view = findItem(window->contentItem(), QStringLiteral("page_privacy"));
    ASSERT_NE(view, nullptr);

    click(window, view, QStringLiteral("Clear"));
    SceneItems::settle();
    // Sought in the object tree and handled as a plain QObject: its visibility is read as a
    // property and its confirm method is called by name.
    auto *dialog = view->findChild<QObject *>(QStringLiteral("privacyConfirm"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    savePicture(window, QStringLiteral("confirm"));
    QMetaObject::invokeMethod(dialog, "confirm");

    // The feedback is an optional, so the lines below may dereference it only after this wait has
    // succeeded.
    ASSERT_TRUE(QTest::qWaitFor([] { return Messages::shared().cleanupFeedback().has_value(); }, 30000));
    EXPECT_EQ(Messages::shared().cleanupFeedback()->title.left(7), QStringLiteral("Cleared"));
    // Clearing leads to a new scan. Waiting for the end of scanning alone could pass before that
    // scan begins, with the old list still shown, so the count must also have dropped to the
    // optional traces.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !privacy.scanning() && listed(privacy).size() == manifest.optionalTraces.size(); }, 30000))
        << listed(privacy).join('\n').toStdString() << "\n"
        << Messages::shared().cleanupFeedback()->detail.toStdString();
    // The listed paths are sorted and the manifest's are compared as they come, so the generator
    // has to give the optional traces in sorted order.
    EXPECT_EQ(listed(privacy), manifest.optionalTraces);
    // Looks at the disk itself, since a trace could vanish from the list and still exist.
    for (const QString &trace : manifest.privacyTraces)
        EXPECT_FALSE(QFile::exists(trace)) << trace.toStdString();
    SceneItems::settle();
    EXPECT_EQ(privacy.selectedCount(), 0); // the two histories start unselected
    savePicture(window, QStringLiteral("after"));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    CleanHistory::detachFrom(CleanRecords::shared());
}
