#include "design/Palette.h"
#include "design/Theme.h"
#include "foundation/Defaults.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QColor>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double contrastOn(const QColor &ink, const QColor &ground)
{
    return Palette::contrastRatio(Palette::over(ink, ground), ground);
}

// The folder chooser in a light and two dark themes: the open folder's path
// and the folder names read on their grounds (no white on white), a click
// picks a folder and Choose hands its path on.
class FolderPickerTest : public ::testing::TestWithParam<const char *>
{
protected:
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("theme"));
        Defaults::shared().remove(QStringLiteral("language"));
    }
};

TEST_P(FolderPickerTest, PathAndNamesReadAndChooseHandsTheFolderOn)
{
    TempHome home;
    home.makeFile(QStringLiteral("Projects/site/index.html"), 10);
    home.makeFile(QStringLiteral("Music/song.m4a"), 10);
    Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(GetParam()));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));

    ViewHarness harness;
    QQuickItem *panel = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("ChooseFolderPanel"));
    ASSERT_NE(panel, nullptr) << harness.errors().toStdString();
    QObject *picker = panel->findChild<QObject *>(QStringLiteral("folderPicker"));
    ASSERT_NE(picker, nullptr);
    picker->setProperty("currentFolder", QUrl::fromLocalFile(home.path()));
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "open"));
    QQuickItem *scene = harness.window()->contentItem();
    // The folder list fills as the listing comes in: wait for the row itself.
    QQuickItem *name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            name = SceneItems::find(scene, [](const QQuickItem &item) {
                return item.property("text").toString() == QLatin1String("Projects");
            });
            return name != nullptr;
        },
        20000));
    SceneItems::settle();

    const Palette p = Theme::palette(Theme::current());
    QQuickItem *path = SceneItems::named(scene, QStringLiteral("folderPickerPath"));
    ASSERT_NE(path, nullptr);
    EXPECT_GE(contrastOn(path->property("color").value<QColor>(), p.surface), Palette::kTextContrast);
    // Found again once the list has settled: an earlier row may have been replaced.
    name = SceneItems::find(
        scene, [](const QQuickItem &item) { return item.property("text").toString() == QLatin1String("Projects"); });
    ASSERT_NE(name, nullptr);
    EXPECT_GE(contrastOn(name->property("color").value<QColor>(), p.background), Palette::kTextContrast);

    const QString dir = QStringLiteral(VESK_SCREENS_DIR "/folder-picker");
    QDir().mkpath(dir);
    EXPECT_TRUE(
        harness.window()->grabWindow().save(dir + u'/' + QString::fromLatin1(GetParam()) + QStringLiteral(".png")));

    // Cancel and the prominent choice share one line.
    EXPECT_EQ(SceneItems::verticalMiddle(SceneItems::named(scene, QStringLiteral("folderPickerCancel"))),
              SceneItems::verticalMiddle(SceneItems::named(scene, QStringLiteral("folderPickerAccept"))));

    QSignalSpy chosen(panel, SIGNAL(chosen(QString)));
    SceneItems::click(harness.window(), *name);
    SceneItems::click(harness.window(), scene, QStringLiteral("folderPickerAccept"));
    ASSERT_TRUE(chosen.count() == 1 || chosen.wait(10000));
    EXPECT_EQ(chosen.first().first().toString(), home.filePath(QStringLiteral("Projects")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Up one level from a folder inside one whose name holds what a URL reads as
// syntax opens that folder itself, not the name cut at '#' or '?' or with its
// "%20" read as a space.
TEST(FolderPickerUp, GoesToTheFolderAboveWhateverItsName)
{
    for (const char *name : {"notes #1", "what?", "a%20b", "100%"}) {
        SCOPED_TRACE(name);
        TempHome home;
        const QString above = home.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(above + QStringLiteral("/inner")));
        ViewHarness harness;
        QQuickItem *panel = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("ChooseFolderPanel"));
        ASSERT_NE(panel, nullptr) << harness.errors().toStdString();
        QObject *picker = panel->findChild<QObject *>(QStringLiteral("folderPicker"));
        ASSERT_NE(picker, nullptr);
        picker->setProperty("currentFolder", QUrl::fromLocalFile(above + QStringLiteral("/inner")));
        ASSERT_TRUE(QMetaObject::invokeMethod(picker, "open"));
        SceneItems::settle();
        SceneItems::click(harness.window(), harness.window()->contentItem(), QStringLiteral("folderPickerUp"));
        EXPECT_EQ(picker->property("currentFolder").toUrl().toLocalFile(), above);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// Hidden folders (~/.cache on a Linux home, where caches worth keeping live)
// are left out until asked for, by the eye button or the keyboard, and can
// then be opened and chosen.
TEST(FolderPickerHidden, ShowAtTheButtonOrTheKeyboardAndCanBeChosen)
{
    for (const bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "keyboard" : "button");
        TempHome home;
        home.makeFile(QStringLiteral(".cache/app/blob"), 10);
        home.makeFile(QStringLiteral("Music/song.m4a"), 10);
        ViewHarness harness;
        QQuickItem *panel = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("ChooseFolderPanel"));
        ASSERT_NE(panel, nullptr) << harness.errors().toStdString();
        QObject *picker = panel->findChild<QObject *>(QStringLiteral("folderPicker"));
        ASSERT_NE(picker, nullptr);
        picker->setProperty("currentFolder", QUrl::fromLocalFile(home.path()));
        ASSERT_TRUE(QMetaObject::invokeMethod(picker, "open"));
        QQuickItem *scene = harness.window()->contentItem();
        const auto row = [scene](const char *name) {
            return SceneItems::find(scene, [name](const QQuickItem &item) {
                return item.property("text").toString() == QLatin1String(name) && item.isVisible();
            });
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return row("Music") != nullptr; }, 20000));
        SceneItems::settle();
        EXPECT_EQ(row(".cache"), nullptr);

        if (byKeyboard)
            QTest::keyClick(harness.window(), Qt::Key_H, Qt::ControlModifier);
        else
            SceneItems::click(harness.window(), scene, QStringLiteral("folderPickerShowHidden"));
        QQuickItem *cache = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (cache = row(".cache")) != nullptr; }, 20000));
        SceneItems::settle();
        cache = row(".cache");
        ASSERT_NE(cache, nullptr);

        QSignalSpy chosen(panel, SIGNAL(chosen(QString)));
        SceneItems::click(harness.window(), *cache);
        SceneItems::click(harness.window(), scene, QStringLiteral("folderPickerAccept"));
        ASSERT_TRUE(chosen.count() == 1 || chosen.wait(10000));
        EXPECT_EQ(chosen.first().first().toString(), home.filePath(QStringLiteral(".cache")));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, FolderPickerTest, ::testing::Values("pemmo", "cocoa", "night"));

} // namespace

// The keyboard answers the picker as its buttons do: Return is the prominent
// Choose (the folder picked in the list, else the open one) and Escape is
// Cancel.
TEST(FolderPickerKeys, ReturnChoosesAndEscapeCancels)
{
    const struct
    {
        Qt::Key key;
        const char *picked; // a folder clicked first, or none
        const char *chosen; // the folder handed on, relative to the home; none: nothing
    } cases[] = {
        {Qt::Key_Return, "Music", "Music"},
        {Qt::Key_Enter, nullptr, ""},
        {Qt::Key_Escape, "Music", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        TempHome home;
        home.makeFile(QStringLiteral("Music/song.m4a"), 10);
        ViewHarness harness;
        QQuickItem *panel = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("ChooseFolderPanel"));
        ASSERT_NE(panel, nullptr) << harness.errors().toStdString();
        QObject *picker = panel->findChild<QObject *>(QStringLiteral("folderPicker"));
        ASSERT_NE(picker, nullptr);
        picker->setProperty("currentFolder", QUrl::fromLocalFile(home.path()));
        ASSERT_TRUE(QMetaObject::invokeMethod(picker, "open"));
        QQuickItem *scene = harness.window()->contentItem();
        const auto row = [scene](const char *name) {
            return SceneItems::find(scene, [name](const QQuickItem &item) {
                return item.property("text").toString() == QLatin1String(name) && item.isVisible();
            });
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return row("Music") != nullptr; }, 20000));
        SceneItems::settle();
        if (c.picked)
            SceneItems::click(harness.window(), *row(c.picked));

        QSignalSpy chosen(panel, SIGNAL(chosen(QString)));
        QTest::keyClick(harness.window(), c.key);
        SceneItems::settle();
        EXPECT_FALSE(picker->property("visible").toBool());
        if (c.chosen) {
            ASSERT_TRUE(chosen.count() == 1 || chosen.wait(10000));
            const QString expected = *c.chosen ? home.filePath(QString::fromLatin1(c.chosen)) : home.path();
            EXPECT_EQ(QDir(chosen.first().first().toString()).absolutePath(), QDir(expected).absolutePath());
        } else {
            EXPECT_EQ(chosen.count(), 0);
        }
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}
