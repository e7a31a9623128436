#include "design/Files.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A file row whose note is longer than its line (a narrow window, a large
// text size): the note and the name stay inside the row, side by side, the
// name keeping part of the line; a short note is shown whole.
TEST(FileRowTest, ALongNoteStaysInsideItsRowBesideTheName)
{
    const struct
    {
        const char *name;
        int width;
        const char *note;
        bool whole;
    } cases[] = {
        {"long note, narrow row", 320,
         "Suspected leftover — inferred from the name only; not selected by default; quit the app first", false},
        {"short note", 600, "Needs admin", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        ViewHarness harness;
        const QVariantMap item{{QStringLiteral("url"), QStringLiteral("file:///home/user/.cache/org.gnome.Maps")},
                               {QStringLiteral("size"), 8800000},
                               {QStringLiteral("note"), QString::fromUtf8(c.note)},
                               {QStringLiteral("selected"), false}};
        QQuickItem *row = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("FileRow"),
                                       {{QStringLiteral("item"), item}}, QSize(c.width, 44));
        ASSERT_NE(row, nullptr) << harness.errors().toStdString();
        SceneItems::settle();
        QQuickItem *name = SceneItems::named(row, QStringLiteral("fileRowName"));
        QQuickItem *note = SceneItems::named(row, QStringLiteral("fileRowNote"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(note, nullptr);
        const QRectF nameBox = name->mapRectToItem(row, name->boundingRect());
        const QRectF noteBox = note->mapRectToItem(row, note->boundingRect());
        EXPECT_GT(nameBox.width(), 20);
        EXPECT_GE(nameBox.left(), 0);
        EXPECT_LE(nameBox.right(), noteBox.left());
        EXPECT_LE(noteBox.right(), row->width());
        EXPECT_GT(noteBox.width(), 20);
        QQuickItem *noteText = note->childItems().isEmpty() ? nullptr : note->childItems().first();
        ASSERT_NE(noteText, nullptr);
        EXPECT_EQ(noteText->property("truncated").toBool(), !c.whole);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// A name and a note from outside that look like markup (a file may be named
// so) are shown as written: not in bold, no picture loaded, one line each,
// and the tooltip of the note shows the same text.
TEST(FileRowTest, NamesAndNotesThatLookLikeMarkupAreShownAsWritten)
{
    TempHome home;
    ViewHarness harness;
    const QString name = QStringLiteral("<img src=\"missing.png\" width=300 height=300><b>Report.txt");
    const QString note = QStringLiteral("<img src=\"missing.png\" width=300 height=300>Suspected leftover");
    const QVariantMap item{{QStringLiteral("url"), QUrl::fromLocalFile(home.filePath(name)).toString()},
                           {QStringLiteral("size"), 8800000},
                           {QStringLiteral("note"), note},
                           {QStringLiteral("selected"), false}};
    QQuickItem *row = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("FileRow"),
                                   {{QStringLiteral("item"), item}}, QSize(900, 44));
    ASSERT_NE(row, nullptr) << harness.errors().toStdString();
    SceneItems::settle();
    QQuickItem *shownName = SceneItems::named(row, QStringLiteral("fileRowName"));
    QQuickItem *shownNote = SceneItems::named(row, QStringLiteral("fileRowNote"));
    ASSERT_NE(shownName, nullptr);
    ASSERT_NE(shownNote, nullptr);
    for (QQuickItem *text : {shownName, shownNote->childItems().value(0)}) {
        ASSERT_NE(text, nullptr);
        // As wide as its characters side by side, and one line high: markup
        // would leave the tags out, draw the picture and make the line taller.
        const QString shown = text->property("text").toString();
        const QFontMetricsF metrics(text->property("font").value<QFont>());
        EXPECT_TRUE(shown.contains(QLatin1String("<img src=")));
        EXPECT_NEAR(text->implicitWidth(), metrics.horizontalAdvance(shown), 2) << shown.toStdString();
        EXPECT_LT(text->implicitHeight(), 1.5 * metrics.height()) << shown.toStdString();
    }
    // Its tooltip's text: a text Qt would read as markup is escaped (even
    // "a < b > c", whose "< b >" is a tag to Qt), any other is left alone.
    EXPECT_TRUE(Files::asWritten(note).contains(QLatin1String("&lt;img")));
    EXPECT_TRUE(Files::asWritten(QStringLiteral("a < b > c.txt")).contains(QLatin1String("&lt; b &gt;")));
    EXPECT_EQ(Files::asWritten(QStringLiteral("a<b.txt & co")), QStringLiteral("a<b.txt & co"));
}

} // namespace
