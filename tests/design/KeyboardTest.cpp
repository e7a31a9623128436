#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sends one key of `type` (press or shortcut override) to the window's focused
// item and tells whether someone took it.
bool sendKey(QQuickWindow *window, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    event.setAccepted(false);
    QGuiApplication::sendEvent(window, &event);
    return event.isAccepted();
}

} // namespace

// Escape in a search field clears what was typed, as an edit the page hears
// (its query follows `textEdited`), and keeps the key from a window shortcut;
// in an empty field the key goes on, to the shortcut or whoever had it before.
TEST(SearchFieldTest, EscapeClearsFirstThenGoesOn)
{
    TempHome home;
    ViewHarness harness;
    QQuickItem *field = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("SearchField"),
                                     {{QStringLiteral("placeholderText"), QStringLiteral("Search")}}, QSize(240, 40));
    ASSERT_NE(field, nullptr) << harness.errors().toStdString();
    QQuickWindow *window = harness.window();
    window->requestActivate();
    field->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    QSignalSpy edits(field, SIGNAL(textEdited()));

    for (const char key : std::string("cache"))
        QTest::keyClick(window, key);
    SceneItems::settle();
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("cache"));
    edits.clear();

    const struct
    {
        const char *when;
        bool overridden;
        bool taken;
        int editsAfter;
    } steps[] = {
        {"with text", true, true, 1},
        {"empty", false, false, 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.when);
        EXPECT_EQ(sendKey(window, QEvent::ShortcutOverride, Qt::Key_Escape), step.overridden);
        EXPECT_EQ(sendKey(window, QEvent::KeyPress, Qt::Key_Escape), step.taken);
        SceneItems::settle();
        EXPECT_EQ(field->property("text").toString(), QString());
        EXPECT_EQ(edits.count(), step.editsAfter);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Tab reaches a strip of sub-tabs; Left and Right then pick the tab beside the
// selected one, as a click on it would, and stop at either end.
TEST(SubTabsTest, TabReachesTheStripAndArrowsPickTheNextTab)
{
    TempHome home;
    ViewHarness harness;
    QVariantList tabs;
    for (const char *id : {"junk", "trash", "mail"})
        tabs.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                                {QStringLiteral("title"), QString::fromLatin1(id).toUpper()},
                                {QStringLiteral("symbol"), QStringLiteral("trash")},
                                {QStringLiteral("unreadCount"), 0}});
    QQuickItem *strip = harness.load(
        QStringLiteral("Vesk.Design"), QStringLiteral("SubTabs"),
        {{QStringLiteral("tabs"), tabs}, {QStringLiteral("selection"), QStringLiteral("junk")}}, QSize(700, 80));
    ASSERT_NE(strip, nullptr) << harness.errors().toStdString();
    QQuickWindow *window = harness.window();
    window->requestActivate();
    SceneItems::settle();
    QSignalSpy picks(strip, SIGNAL(picked(QString)));

    QTest::keyClick(window, Qt::Key_Tab);
    SceneItems::settle();
    ASSERT_TRUE(strip->hasActiveFocus());

    const struct
    {
        Qt::Key key;
        const char *selection;
        int picks;
    } steps[] = {
        {Qt::Key_Right, "trash", 1}, {Qt::Key_Right, "mail", 2}, {Qt::Key_Right, "mail", 2},
        {Qt::Key_Left, "trash", 3},  {Qt::Key_Left, "junk", 4},  {Qt::Key_Left, "junk", 4},
    };
    for (const auto &step : steps) {
        QTest::keyClick(window, step.key);
        SceneItems::settle();
        EXPECT_EQ(strip->property("selection").toString(), QString::fromLatin1(step.selection));
        EXPECT_EQ(picks.count(), step.picks);
    }
    EXPECT_EQ(picks.last().first().toString(), QStringLiteral("junk"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Tab reaches a segmented picker (the tab bar of the monitor's and the
// toolbox's pages, among others); Left and Right then choose the segment
// beside the chosen one, as a click on it would, and stop at either end.
TEST(SegmentedPickerTest, TabReachesThePickerAndArrowsChooseTheNextSegment)
{
    TempHome home;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Picker.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nimport QtQuick.Window\nimport Vesk.Design\n"
               "Window { width: 400; height: 80\n"
               "  property alias picker: picker\n"
               "  property int picks: 0\n"
               "  SegmentedPicker { id: picker; x: 10; y: 10; value: \"cpu\"\n"
               "    options: [{ value: \"cpu\", label: \"CPU\" }, { value: \"memory\", label: \"Memory\" },\n"
               "              { value: \"disk\", label: \"Disk\" }]\n"
               "    onPicked: chosen => { picks += 1; value = chosen } } }\n");
    file.close();
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(QUrl::fromLocalFile(file.fileName()));
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    auto *picker = window->property("picker").value<QQuickItem *>();
    ASSERT_NE(picker, nullptr);
    window->requestActivate();
    SceneItems::settle();

    QTest::keyClick(window, Qt::Key_Tab);
    SceneItems::settle();
    ASSERT_TRUE(picker->hasActiveFocus());
    const struct
    {
        Qt::Key key;
        const char *value;
        int picks;
    } steps[] = {
        {Qt::Key_Right, "memory", 1}, {Qt::Key_Right, "disk", 2}, {Qt::Key_Right, "disk", 2},
        {Qt::Key_Left, "memory", 3},  {Qt::Key_Left, "cpu", 4},   {Qt::Key_Left, "cpu", 4},
    };
    for (const auto &step : steps) {
        QTest::keyClick(window, step.key);
        SceneItems::settle();
        EXPECT_EQ(picker->property("value").toString(), QString::fromLatin1(step.value));
        EXPECT_EQ(window->property("picks").toInt(), step.picks);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
