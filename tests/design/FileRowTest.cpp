#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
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

} // namespace
