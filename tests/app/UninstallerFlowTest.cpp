// The uninstaller end to end in the main window, on a fixture home with one
// application and its leftovers: click its card, review, confirm; the files
// land in the Trash with a clean record, and Undo brings them back and lists
// the application again. Pictures of every face, in both languages, go to
// screens/uninstaller/.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "apps/UninstallerModelTestAccess.h"
#include "design/Palette.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SceneItems::click;
using SceneItems::findItem;

QString screensDir()
{
    return SceneItems::screensDir(QStringLiteral("uninstaller"));
}

void savePicture(QQuickWindow *window, const QString &lang, const QString &name)
{
    SceneItems::savePicture(window, screensDir() + u'/' + lang, name);
}

using Phase = UninstallerModel::Phase;
using SceneItems::settle;

// An application bundle with a small program under the fixture's /Applications.
QString makeApp(const TempHome &home, const QString &name, const QString &bundleID)
{
    const QString logical = QStringLiteral("/Applications/%1.app").arg(name);
    const QString path = home.systemPath(logical);
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    QFile plist(path + QStringLiteral("/Contents/Info.plist"));
    EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>CFBundleIdentifier</key><string>%1</string>"
                               "<key>CFBundleName</key><string>%2</string>"
                               "<key>CFBundleShortVersionString</key><string>2.4</string>"
                               "<key>CFBundleExecutable</key><string>sleep</string>"
                               "</dict></plist>\n")
                    .arg(bundleID, name)
                    .toUtf8());
    plist.close();
    EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path + QStringLiteral("/Contents/MacOS/sleep")));
    return logical;
}

// Every label (text or symbol) drawn on the chosen option of the picker named
// `name` reads on the option's fill, in every theme. A new theme builds the
// window's content again, so the picker is looked up after each.
void expectChosenReadsInEveryTheme(QQuickWindow *window, const QString &name)
{
    for (const char *theme : {"pemmo", "cocoa", "mist", "matcha", "night"}) {
        Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
        settle();
        QQuickItem *picker = findItem(window->contentItem(), name);
        ASSERT_NE(picker, nullptr) << name.toStdString();
        QQuickItem *chosen = nullptr;
        for (QQuickItem *option : picker->childItems()) {
            if (option->property("current").toBool())
                chosen = option;
        }
        ASSERT_NE(chosen, nullptr) << name.toStdString();
        const QColor fill = chosen->property("color").value<QColor>();
        int labels = 0;
        SceneItems::find(chosen, [&](const QQuickItem &item) {
            if (&item != chosen && item.property("color").isValid()
                && (item.property("text").isValid() || item.property("name").isValid())) {
                ++labels;
                const QColor ink = Palette::over(item.property("color").value<QColor>(), fill);
                EXPECT_GE(Palette::contrastRatio(ink, fill), Palette::kTextContrast)
                    << name.toStdString() << " in " << theme << ": " << ink.name().toStdString() << " on "
                    << fill.name().toStdString();
            }
            return false;
        });
        EXPECT_GT(labels, 0) << name.toStdString();
    }
    Defaults::shared().remove(QStringLiteral("theme"));
    settle();
}

} // namespace

TEST(UninstallerFlow, ReviewUninstallAndUndoInTheMainWindow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    const QString foo = makeApp(home, QStringLiteral("Foo Writer"), QStringLiteral("com.vendor.foowriter"));
    makeApp(home, QStringLiteral("Bar Paint"), QStringLiteral("com.vendor.barpaint"));
    home.makeFile(QStringLiteral("Library/Caches/com.vendor.foowriter/cache.db"), 300000);
    home.makeFile(QStringLiteral("Library/Preferences/com.vendor.foowriter.plist"), 2000);
    home.makeFile(QStringLiteral("Library/Application Support/Foo Writer/docs.db"), 900000);
    home.makeFile(QStringLiteral("Library/LaunchAgents/com.vendor.foowriter.helper.plist"), 500);
    home.makeFile(QStringLiteral("Library/Logs/Foo Writer/run.log"), 4000);
    CleanHistory::attachTo(CleanRecords::shared());

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    UninstallerModel &model = *AppsPages::shared().uninstaller();
    model.backToList(false);
    model.setError(std::nullopt);

    for (const char *langName : {"en", "zh"}) {
        const QString lang = QString::fromLatin1(langName);
        defaults.setValue(QStringLiteral("language"), lang);
        Navigation::shared().navigate(Page::uninstaller);
        model.loadApps(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loadingApps() && model.sizesMeasured(); }, 30000));
        ASSERT_EQ(model.appCount(), 2);
        settle();
        QQuickItem *view = findItem(window->contentItem(), QStringLiteral("page_uninstaller"));
        ASSERT_NE(view, nullptr);
        savePicture(window, lang, QStringLiteral("list"));
        expectChosenReadsInEveryTheme(window, QStringLiteral("sortPicker"));
        view = findItem(window->contentItem(), QStringLiteral("page_uninstaller"));
        ASSERT_NE(view, nullptr);

        // Click the card: the review of its files.
        click(window, view, QStringLiteral("appCard_Foo Writer"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == Phase::review; }, 30000));
        EXPECT_EQ(model.target()->url, foo);
        savePicture(window, lang, QStringLiteral("review"));
        expectChosenReadsInEveryTheme(window, QStringLiteral("modePicker"));
        view = findItem(window->contentItem(), QStringLiteral("page_uninstaller"));
        ASSERT_NE(view, nullptr);
        model.setMode(true);
        savePicture(window, lang, QStringLiteral("reset"));
        model.setMode(false);
        // At the largest text size each half of the mode picker holds its
        // whole title, beside the other's.
        defaults.setValue(QStringLiteral("textScale"), 1.3);
        settle();
        for (const char *name : {"modeUninstall", "modeReset"}) {
            QQuickItem *option = findItem(window->contentItem(), QString::fromLatin1(name));
            ASSERT_NE(option, nullptr) << name;
            const QQuickItem *title = SceneItems::find(
                option, [](const QQuickItem &item) { return item.objectName() == QLatin1String("modeTitle"); });
            ASSERT_NE(title, nullptr) << name;
            const QRectF box = option->mapRectToScene(QRectF(0, 0, option->width(), option->height()));
            const QRectF text = title->mapRectToScene(
                QRectF(0, 0, title->property("contentWidth").toReal(), title->property("contentHeight").toReal()));
            EXPECT_TRUE(box.contains(text)) << lang.toStdString() << " " << name;
            // A title on two lines splits them about evenly, never with its
            // last word or two alone (重置 App（保留 App，清除所有 / 数据）).
            const QList<int> lengths = SceneItems::lineLengths(*title);
            if (lengths.size() == 2) {
                EXPECT_GE(lengths.last() * 3, lengths.first() + lengths.last())
                    << lang.toStdString() << " " << name << ": " << lengths.first() << "/" << lengths.last();
            }
        }
        savePicture(window, lang, QStringLiteral("review-largest"));
        defaults.remove(QStringLiteral("textScale"));
        settle();
        view = findItem(window->contentItem(), QStringLiteral("page_uninstaller"));
        ASSERT_NE(view, nullptr);

        // The application runs: the sheet asks for permission to quit it.
        QProcess running;
        running.start(home.systemPath(foo) + QStringLiteral("/Contents/MacOS/sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(running.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.targetRunning(); }, 30000));
        click(window, view, Lang::pick(QStringLiteral("核对所选项目…"), QStringLiteral("Review Selection…")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.pendingReview().has_value(); }, 30000));
        EXPECT_TRUE(model.pendingReview()->running);
        savePicture(window, lang, QStringLiteral("running-sheet"));
        const UninstallerModel::Review request = *model.pendingReview();
        QQuickItem *confirm = findItem(window->contentItem(), request.confirmTitle());
        ASSERT_NE(confirm, nullptr);
        EXPECT_FALSE(confirm->isEnabled());

        // Allow the quit and confirm: the program is asked to end, the files go.
        click(window, window->contentItem(), QStringLiteral("allowQuit"));
        EXPECT_TRUE(confirm->isEnabled());
        click(window, window->contentItem(), request.confirmTitle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == Phase::done; }, 30000));
        running.waitForFinished(5000);
        EXPECT_EQ(running.state(), QProcess::NotRunning);
        ASSERT_TRUE(model.lastResult() && model.lastResult()->recordID);
        EXPECT_TRUE(model.lastResult()->failed.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(home.systemPath(foo)));
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Library/Caches/com.vendor.foowriter"))));
        EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/com.vendor.foowriter"))));
        const std::optional<CleanRecord> record = CleanHistory::find(*model.lastResult()->recordID);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->isUndoable());
        savePicture(window, lang, QStringLiteral("done"));
        // The quiet buttons and the prominent one share one line.
        EXPECT_EQ(SceneItems::verticalMiddle(findItem(view, QStringLiteral("undoButton"))),
                  SceneItems::verticalMiddle(findItem(view, QStringLiteral("backButton"))));

        // Undo: back on the list, the files return and the application is listed again.
        click(window, view, QStringLiteral("undoButton"));
        EXPECT_EQ(model.phase(), Phase::idle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(home.systemPath(foo)); }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loadingApps() && model.appCount() == 2; }, 30000));
        EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Library/Caches/com.vendor.foowriter/cache.db"))));

        // A result with failures, for its picture.
        RemoveResult failed;
        failed.recordID = QUuid::createUuid();
        for (int i = 1; i <= 7; ++i)
            failed.failed.append(
                {home.filePath(QStringLiteral("Library/Caches/file%1.db").arg(i)),
                 QStringLiteral(
                     "Access denied; check Full Disk Access, file locks or administrator permissions, then retry")});
        failed.removed = {home.filePath(QStringLiteral("Library/Logs/Foo Writer"))};
        failed.freed = 4000;
        AppInfo target;
        for (const AppInfo &app : model.apps()) {
            if (app.url == foo)
                target = app;
        }
        UninstallerModelTestAccess::setResult(model, target, failed, DeleteMode::permanent);
        settle();
        EXPECT_EQ(findItem(view, QStringLiteral("reclaimButton")), nullptr);
        EXPECT_EQ(findItem(view, QStringLiteral("undoButton")), nullptr);
        // A reason longer than its one line is cut, and read whole on hover.
        QQuickItem *line = SceneItems::find(view, [](const QQuickItem &item) {
            return item.property("text").toString().startsWith(QStringLiteral("file1.db — "));
        });
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->property("truncated").toBool());
        const QQmlProperty tip(line, QStringLiteral("ToolTip.visible"), qmlContext(line));
        ASSERT_TRUE(tip.isValid());
        // On a loaded machine the result may still be laying out: the line
        // moves down from under a pointer that does not follow it, and no
        // hover reaches it. The pointer goes to wherever the line is until
        // its tooltip shows, after a delay a loaded machine stretches too.
        QPoint aimed;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QPoint at = line->mapToScene(QPointF(20, line->height() / 2)).toPoint();
                if (at != aimed) {
                    aimed = at;
                    QTest::mouseMove(window, at);
                }
                return tip.read().toBool();
            },
            10000));
        EXPECT_TRUE(QQmlProperty::read(line, QStringLiteral("ToolTip.text"), qmlContext(line))
                        .toString()
                        .endsWith(failed.failed.first().second));
        QTest::mouseMove(window, QPoint(2, 2));
        settle();
        savePicture(window, lang, QStringLiteral("failures"));
        model.backToList(false);

        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
        warnings.clear();
    }
    Navigation::shared().navigate(Page::dashboard);
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}

// The list face answers the keyboard as a Mac list does: Tab goes from Select
// to the sort order (Left and Right change it), the search field and the
// list; Up and Down move through the applications, Return opens the current
// one and, while selecting several, Space ticks it.
TEST(UninstallerFlow, TheListAnswersTheKeyboard)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    for (const char *name : {"Alpha Notes", "Beta Paint", "Gamma Maps"})
        makeApp(home, QString::fromLatin1(name), QStringLiteral("com.vendor.%1").arg(QLatin1String(name).at(0)));

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    window->requestActivate();
    UninstallerModel &model = *AppsPages::shared().uninstaller();
    model.backToList(false);
    model.setSortIndex(0);
    Navigation::shared().navigate(Page::uninstaller);
    model.loadApps(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loadingApps() && model.sizesMeasured(); }, 30000));
    ASSERT_EQ(model.appCount(), 3);
    settle();
    QQuickItem *view = findItem(window->contentItem(), QStringLiteral("uninstallerIdle"));
    ASSERT_NE(view, nullptr);
    const auto focusedName = [&] {
        QQuickItem *focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(window, k);
        settle();
    };

    findItem(view, QStringLiteral("selectButton"))->forceActiveFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("sortPicker"));
    key(Qt::Key_Right);
    EXPECT_EQ(model.sortIndex(), 1);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(model.sortIndex(), 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("searchField"));
    key(Qt::Key_Tab);
    QQuickItem *list = findItem(view, QStringLiteral("appList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->hasActiveFocus());

    // Down to the second application; Return opens its review.
    key(Qt::Key_Down);
    ASSERT_EQ(list->property("currentIndex").toInt(), 1);
    const QString second = model.visibleAppsList().at(1).toMap().value(QStringLiteral("url")).toString();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == Phase::review; }, 30000));
    EXPECT_EQ(model.target()->url, second);
    model.backToList(false);
    settle();

    // Selecting several: Space ticks the current application and unticks it.
    view = findItem(window->contentItem(), QStringLiteral("uninstallerIdle"));
    ASSERT_NE(view, nullptr);
    click(window, view, QStringLiteral("selectButton"));
    list = findItem(view, QStringLiteral("appList"));
    ASSERT_NE(list, nullptr);
    list->forceActiveFocus();
    key(Qt::Key_Down);
    const int at = list->property("currentIndex").toInt();
    const QString current = model.visibleAppsList().at(at).toMap().value(QStringLiteral("url")).toString();
    key(Qt::Key_Space);
    EXPECT_EQ(view->property("picked").toStringList(), QStringList{current});
    key(Qt::Key_Space);
    EXPECT_TRUE(view->property("picked").toStringList().isEmpty());
    EXPECT_EQ(model.phase(), Phase::idle);
    click(window, view, QStringLiteral("selectButton"));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    Navigation::shared().navigate(Page::dashboard);
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}
