// The uninstaller's error line names the file it could not read, and that
// file comes from outside: a drop, a second launch's argument, the file
// manager's menu. In the main window, in both languages and on both faces
// (the application list and a review), the name is shown as it is, never
// read as markup, and a long one wraps inside the page instead of running
// past the window's edge.
#include "app/Navigation.h"
#include "app/UninstallRequests.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/Defaults.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void put(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The text of an error line (beside its symbol).
QQuickItem *textOf(QQuickItem *line)
{
    for (QQuickItem *child : line ? line->childItems() : QList<QQuickItem *>()) {
        if (child->property("lineCount").isValid())
            return child;
    }
    return nullptr;
}

// Where `item` ends on the right, in the window's coordinates.
double rightEdge(const QQuickItem &item)
{
    return item.mapToScene(QPointF(item.width(), 0)).x();
}

} // namespace

TEST(UninstallerErrorLine, NamesFromOutsideShowAsTheyAreAndWrapInThePage)
{
    TempHome home{TempHome::LinuxLayout{}};
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    home.makeFile(".local/bin/tool", 4000);
    put(home.filePath(".local/share/applications/tool.desktop"),
        "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + home.filePath(".local/bin/tool").toUtf8() + "\n");
    // Not desktop entries at all, whatever their names say.
    const QString marked = home.filePath("Downloads/<h1>Tool.desktop");
    put(marked, "junk\n");
    const QString longName =
        home.filePath("Downloads/Some Downloaded Application With A Really Long Descriptive Name Version 2024 "
                      "Final Build For The Linux Desktop.desktop");
    put(longName, "junk\n");

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    QQuickItem *root = window->contentItem();
    UninstallerModel &uninstaller = *AppsPages::shared().uninstaller();
    uninstaller.backToList(false);
    Navigation::shared().navigate(Page::uninstaller);
    uninstaller.loadApps(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uninstaller.loadingApps(); }, 30000));
    ASSERT_EQ(uninstaller.appCount(), 1);

    const struct
    {
        const char *face;
        const char *line;
    } faces[] = {{"list", "uninstallerError"}, {"review", "reviewError"}};
    for (const auto &face : faces) {
        if (QLatin1String(face.face) == QLatin1String("review")) {
            uninstaller.beginReview(uninstaller.apps().first(), false, UninstallerModel::Mode::uninstall);
            ASSERT_TRUE(QTest::qWaitFor([&] { return uninstaller.phase() == UninstallerModel::Phase::review; }, 30000));
        }
        for (const char *lang : {"en", "zh"}) {
            SCOPED_TRACE(std::string(face.face) + " " + lang);
            defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));

            UninstallRequests::shared().openDroppedApps(QStringList{marked});
            SceneItems::settle();
            ASSERT_TRUE(uninstaller.error());
            QQuickItem *line = SceneItems::named(root, QString::fromLatin1(face.line));
            QQuickItem *text = textOf(line);
            ASSERT_NE(text, nullptr);
            const QString shown = text->property("text").toString();
            EXPECT_TRUE(shown.contains(QStringLiteral("<h1>Tool.desktop"))) << shown.toStdString();
            // As plain text the message is one line in the line's own font
            // (a fallback font for Chinese may stand a pixel taller), not a heading.
            const QFontMetricsF metrics(text->property("font").value<QFont>());
            EXPECT_EQ(text->property("lineCount").toInt(), 1);
            EXPECT_LE(text->property("contentHeight").toReal(), 1.5 * metrics.height());

            UninstallRequests::shared().openDroppedApps(QStringList{longName});
            SceneItems::settle();
            EXPECT_TRUE(text->property("text").toString().contains(QFileInfo(longName).fileName()));
            EXPECT_GE(text->property("lineCount").toInt(), 2);
            EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 1);
            EXPECT_LE(rightEdge(*text), rightEdge(*SceneItems::named(root, QStringLiteral("pageHost"))) + 1);
        }
    }
    uninstaller.backToList(false);
    defaults.remove(QStringLiteral("language"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
