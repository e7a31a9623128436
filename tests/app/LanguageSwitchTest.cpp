// A language switch redraws what is on screen: the "Moved … to Trash" toast
// made in English reads in Chinese after the switch, and back. Keeps a
// picture of each step (screens/language-switch/).
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/QtTexts.h"
#include "foundation/Defaults.h"
#include "foundation/RemoveResult.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUuid>
#include <gtest/gtest.h>

// Both tests change the "language" setting in Defaults while objects that show text are alive,
// then read the text again. The first puts one toast up in the main window and searches the scene
// for its title after each change. The second asks Qt's translation lookup directly, with no
// window, and also checks what is left once the QtTexts object is gone.
TEST(LanguageSwitchTest, TheToastOnScreenFollowsTheLanguage)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    Navigation::shared().navigate(Page::junk);
    SceneItems::settle();

    // A made-up result: none of these files is created, as the toast needs just the figures.
    // 10'000'000 bytes must read as "10 MB", so sizes count in decimal units.
    RemoveResult trashed;
    trashed.removed = {home.filePath("a"), home.filePath("b"), home.filePath("c")};
    trashed.freed = 10'000'000;
    trashed.trashedBytes = 10'000'000;
    trashed.trashed = {{home.filePath("a"), home.filePath(".Trash/a")}};
    trashed.recordID = QUuid::createUuid();
    // Set once, before the first switch. The later steps then test that this same toast is
    // redrawn, not that a new one is worded correctly.
    Messages::shared().setToast(Messages::shared().reportCleanup(trashed));

    const QString dir = SceneItems::screensDir(QStringLiteral("language-switch"));
    // Compares the whole text and skips hidden items. An item without a text property yields an
    // empty string, which matches none of the titles.
    const auto shown = [&](const QString &text) {
        return SceneItems::find(
                   window->contentItem(),
                   [&](const QQuickItem &item) { return item.isVisible() && item.property("text").toString() == text; })
               != nullptr;
    };
    // The third step repeats the first, to prove that the way back from Chinese works too.
    struct Step
    {
        const char *lang;
        QString title;
    } steps[] = {
        {"en", QStringLiteral("Moved 10 MB to Trash")},
        {"zh", QStringLiteral("已移到废纸篓 10 MB")},
        {"en", QStringLiteral("Moved 10 MB to Trash")},
    };
    int n = 0;
    for (const Step &step : steps) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(step.lang));
        SceneItems::settle();
        EXPECT_TRUE(shown(step.title)) << step.lang;
        // The counter keeps the two English pictures apart: 1-en, 2-zh, 3-en.
        SceneItems::savePicture(window, dir, QStringLiteral("%1-%2").arg(++n).arg(QString::fromLatin1(step.lang)));
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    // Messages and Navigation are shared objects that outlive this test, so the toast and the open
    // page are put back.
    Messages::shared().setToast(std::nullopt);
    Navigation::shared().navigate(Page::dashboard);
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}

// Qt's own texts (its dialogs' buttons) switch with the language setting,
// both ways, while the program runs.
TEST(LanguageSwitchTest, QtsOwnTextsFollowTheLanguage)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    // Looks the text up anew at each call. Qt returns the source text when no translator knows it,
    // so "Cancel" is also the answer with nothing installed.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    {
        QtTexts texts;
        EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        defaults.setValue(QStringLiteral("language"), QStringLiteral("zh"));
        EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
        defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
        EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        // Left in Chinese on purpose: in English the check after the block would pass even if the
        // translation were still installed.
        defaults.setValue(QStringLiteral("language"), QStringLiteral("zh"));
    }
    EXPECT_EQ(cancel(), QStringLiteral("Cancel")) << "gone with its owner";
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
}
