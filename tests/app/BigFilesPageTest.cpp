// The large and duplicate files page end to end, offscreen, on a generated
// home with planted duplicates: start, scan, every category, the duplicate
// choices, the count of chosen copies another category does not show, the
// question asked before a removal to the Trash, the removal with its toast
// and record, and the question asked before a permanent removal. Keeps a picture of each state in both
// languages.
#include "app/AppEngine.h"
#include "app/Messages.h"
#include "app/ShellWiring.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/UserTrash.h"
#include "storage/BigFilesModel.h"
#include "storage/StorageSettings.h"
#include "support/FakeSystemStatus.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString screensDir(const QString &lang)
{
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    return (fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv) + QStringLiteral("/largefiles/") + lang;
}

void save(QQuickWindow *window, const QString &lang, const QString &name)
{
    ASSERT_TRUE(QDir().mkpath(screensDir(lang)));
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screensDir(lang) + u'/' + name + QStringLiteral(".png")));
}

int copiesOnDisk(const DuplicateGroup &group)
{
    int n = 0;
    for (const LargeFile &file : group.files)
        n += QFileInfo::exists(file.url) ? 1 : 0;
    return n;
}

} // namespace

TEST(BigFilesPage, ScanChooseAndRemoveInBothLanguages)
{
    FakeVolumes volumes;
    FakeMemoryStats memory;
    CleanHistory::attachTo(CleanRecords::shared());
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const QString language = QString::fromLatin1(lang);
        TempHome home;
        Defaults::useMemoryBackend();
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), language);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
        // Large here means 5 MB and more: the generated home's large files are 8 MB and up.
        defaults.setValue(StorageSettings::bigFilesMinMB.key(), qint64(5));
        fixtures::MacHomeOptions options;
        options.files = 120;
        const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
        ASSERT_EQ(manifest.duplicateGroups.size(), 3);
        BigFilesModel model;
        // The project with its planted copy lies outside the usual folders.
        model.addRoot(home.path());
        ShellWiring::connectFeedback(model, Messages::shared());

        QmlWarnings warnings;
        QQmlEngine engine;
        AppEngine::configure(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Vesk.Design
            import Vesk.Storage
            Window {
                id: window
                required property BigFilesModel model
                property alias page: page
                width: 1100; height: 720; visible: true
                color: Colors.windowBackground
                BigFilesView { id: page; width: 1100; height: 720; bigFiles: window.model }
            })",
                          QUrl());
        std::unique_ptr<QObject> root(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        ASSERT_NE(window, nullptr);
        auto *page = root->property("page").value<QQuickItem *>();
        ASSERT_NE(page, nullptr);

        // Start: the first frame, before the page's own scan begins.
        save(window, language, QStringLiteral("start"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Scanning: pictured before the result comes back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scanning(); }, 30000));
        save(window, language, QStringLiteral("scanning"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 60000));
        SceneItems::settle();

        EXPECT_EQ(model.files().size(), 3);
        ASSERT_EQ(model.groups().size(), 3);
        for (BigFileKind::Kind kind : BigFileKind::allCases) {
            model.setCategory(BigFileKind::rawValue(kind));
            SceneItems::settle();
            save(window, language, QStringLiteral("category-") + BigFileKind::rawValue(kind));
        }
        // Nothing here was left unused for a year: the empty state.
        EXPECT_EQ(model.itemCount(BigFileKind::old), 0);

        // Duplicates with a kept and an excluded copy.
        model.setCategory(QStringLiteral("duplicates"));
        int three = -1;
        for (int g = 0; g < model.groups().size(); ++g) {
            if (model.groups().at(g).files.size() == 3)
                three = g;
        }
        ASSERT_GE(three, 0);
        model.keepThisLocation(three, 2);
        model.selectRecommendedCopies();
        model.excludeFolder(three, 0);
        SceneItems::settle();
        save(window, language, QStringLiteral("duplicates-kept-excluded"));

        // In the smallest window the page is about 710 × 430: the six
        // categories scroll (Duplicates, the last, is reachable) and each
        // group's header keeps room for its name beside the footprint.
        page->setSize(QSizeF(710, 430));
        SceneItems::settle();
        auto *scroller = SceneItems::named(page, QStringLiteral("categoryScroller"));
        ASSERT_NE(scroller, nullptr);
        EXPECT_GT(scroller->property("contentHeight").toReal(), scroller->height());
        EXPECT_TRUE(scroller->property("interactive").toBool());
        const QQuickItem *narrowTitle = SceneItems::find(page, [](const QQuickItem &item) {
            return item.objectName() == QLatin1String("duplicateGroupTitle") && item.isVisible() && item.width() < 100;
        });
        EXPECT_EQ(narrowTitle, nullptr) << "a group's name squeezed to " << narrowTitle->width() << " px";
        EXPECT_NE(SceneItems::named(page, QStringLiteral("duplicateGroupTitle")), nullptr);
        save(window, language, QStringLiteral("duplicates-narrow"));
        page->setSize(QSizeF(1100, 720));
        SceneItems::settle();

        // Remove the recommended copies of a fresh scan to the Trash: one copy
        // of each group stays, the groups go, the toast offers the Trash.
        model.startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 60000));
        ASSERT_EQ(model.groups().size(), 3);
        const QList<DuplicateGroup> groups = model.groups();
        model.selectRecommendedCopies();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
        const int chosen = model.selectedCount();
        EXPECT_GT(chosen, 0);
        // Seen from another category, the count says how many chosen copies
        // that list does not show.
        model.setCategory(QStringLiteral("all"));
        SceneItems::settle();
        EXPECT_EQ(model.hiddenSelectedCount(), chosen);
        EXPECT_TRUE(page->property("selectionInfo")
                        .toString()
                        .contains(language == QLatin1String("en")
                                      ? QStringLiteral("(%1 not in this list)").arg(chosen)
                                      : QStringLiteral("（%1 个不在当前列表）").arg(chosen)))
            << page->property("selectionInfo").toString().toStdString();
        save(window, language, QStringLiteral("hidden-selection"));
        model.setCategory(QStringLiteral("duplicates"));
        SceneItems::settle();
        EXPECT_EQ(model.hiddenSelectedCount(), 0);
        // Removing to the Trash asks first, as every removal does; nothing
        // goes before the answer.
        Messages::shared().setToast(std::nullopt);
        QMetaObject::invokeMethod(page, "requestDelete");
        SceneItems::settle();
        EXPECT_TRUE(page->property("confirmTrash").toBool());
        EXPECT_FALSE(model.removing());
        save(window, language, QStringLiteral("trash-dialog"));
        for (const DuplicateGroup &group : groups)
            EXPECT_EQ(copiesOnDisk(group), group.files.size());
        SceneItems::click(window, window->contentItem(),
                          language == QLatin1String("en") ? QStringLiteral("Move to Trash")
                                                          : QStringLiteral("移到废纸篓"));
        EXPECT_FALSE(page->property("confirmTrash").toBool());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.removing() && model.groups().size() == 1; }, 30000));
        SceneItems::settle();
        for (const DuplicateGroup &group : groups)
            EXPECT_GE(copiesOnDisk(group), 1);
        const QStringList trashed = QDir(UserTrash::folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        EXPECT_EQ(trashed.size(), chosen);
        // Only the project group, left alone by the batch choice, remains.
        EXPECT_EQ(model.groups().size(), 1);
        ASSERT_TRUE(Messages::shared().toast().has_value());
        EXPECT_TRUE(Messages::shared().toast()->inTrash);
        save(window, language, QStringLiteral("after-removal"));

        // Permanent mode asks first; cancelling removes nothing.
        defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
        model.setCategory(QStringLiteral("all"));
        model.toggleShownSelection();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
        const QList<BigFileCandidate> candidates = model.selectedCandidates();
        ASSERT_EQ(candidates.size(), 3);
        QMetaObject::invokeMethod(page, "requestDelete");
        SceneItems::settle();
        EXPECT_TRUE(page->property("confirmPermanent").toBool());
        EXPECT_FALSE(model.removing());
        save(window, language, QStringLiteral("permanent-dialog"));
        page->setProperty("confirmPermanent", false);
        SceneItems::settle();
        for (const BigFileCandidate &candidate : candidates)
            EXPECT_TRUE(QFileInfo::exists(candidate.url)) << candidate.url.toStdString();

        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
        root.reset();
    }
}

// Every category's title is read whole, in both languages, also beside a
// wide size ("Installers & Images" beside "314.6 MB").
TEST(BigFilesPage, CategoryTitlesAreNotCutShort)
{
    FakeVolumes volumes;
    FakeMemoryStats memory;
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        TempHome home;
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        BigFilesModel model;
        QList<BigFile> files;
        for (const char *name : {"Downloads/debian-12 installer.iso", "Downloads/old backup.zip"}) {
            BigFile file;
            file.id = QUuid::createUuid();
            file.url = home.filePath(QString::fromUtf8(name));
            file.size = 314572800;
            file.lastOpened = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
            files << file;
        }
        model.setFiles(files);

        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Storage"), QStringLiteral("CategoryList"),
                                        {{QStringLiteral("bigFiles"), QVariant::fromValue(&model)}}, QSize(230, 420));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        SceneItems::settle();
        int titles = 0;
        SceneItems::find(view, [&](const QQuickItem &item) {
            if (item.objectName() == QStringLiteral("categoryTitle")) {
                ++titles;
                EXPECT_FALSE(item.property("truncated").toBool()) << item.property("text").toString().toStdString();
            }
            return false;
        });
        EXPECT_EQ(titles, 6);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// The question before removing one file speaks of one file.
TEST(BigFilesPage, OneFileIsAskedAboutInTheSingular)
{
    FakeVolumes volumes;
    FakeMemoryStats memory;
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    home.makeFile(QStringLiteral("Videos/trip.mov"), 2000000);
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Videos")));

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Storage"), QStringLiteral("BigFilesView"),
                                    {{QStringLiteral("bigFiles"), QVariant::fromValue(&model)}}, QSize(1100, 720));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    // The page scans when shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
    ASSERT_EQ(model.files().size(), 1);
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    ASSERT_EQ(model.selectedCount(), 1);
    // Seen from the duplicates, the one chosen file is not in the list shown.
    model.setCategory(QStringLiteral("duplicates"));
    QMetaObject::invokeMethod(view, "requestDelete");
    SceneItems::settle();
    ASSERT_TRUE(view->property("confirmTrash").toBool());
    const QObject *dialog = view->findChild<QObject *>(QStringLiteral("bigFilesConfirmTrash"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString().toStdString(), "Move 1 file to the Trash?");
    EXPECT_EQ(dialog->property("message").toString().toStdString(),
              "2 MB in total. It goes to the Trash and can be undone. It is not in the list shown now.");
}

// The Location popup closes with Escape, as a popup's cancel key does.
TEST(BigFilesPage, EscapeClosesTheLocationPopup)
{
    FakeVolumes volumes;
    FakeMemoryStats memory;
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Videos")));

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Storage"), QStringLiteral("BigFilesView"),
                                    {{QStringLiteral("bigFiles"), QVariant::fromValue(&model)}}, QSize(1100, 720));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
    SceneItems::settle();
    QObject *popup = view->findChild<QObject *>(QStringLiteral("locationPopup"));
    ASSERT_NE(popup, nullptr);
    SceneItems::click(harness.window(), view, QStringLiteral("locationMenu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 10000));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 10000));
}
