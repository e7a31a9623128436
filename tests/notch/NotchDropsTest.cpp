/*
 * Checks that a drag's data is reduced to its local file URLs, and that the drag is accepted only
 * when such a URL is left and copying is among the allowed actions.
 */
#include "platform/windows/NotchDrops.h"

#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(NotchDropsTest, OnlyFileDragsThatMayCopyQualify)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"));
    const QUrl web(QStringLiteral("https://example.com/b.png"));
    struct Case
    {
        const char *name;
        QList<QUrl> urls;
        bool text;
        Qt::DropActions actions;
        // Reading and accepting are judged apart: a move-only file is still read, yet its drag is
        // refused.
        QList<QUrl> read;
        bool accepted;
    };
    for (const Case &c : {
             Case{"text clipping", {}, true, Qt::CopyAction, {}, false},
             Case{"web image", {web}, false, Qt::CopyAction, {}, false},
             Case{"file, move only", {file}, false, Qt::MoveAction, {file}, false},
             Case{"file and web link with text", {web, file}, true, Qt::CopyAction | Qt::MoveAction, {file}, true},
         }) {
        QMimeData mime;
        if (!c.urls.isEmpty())
            mime.setUrls(c.urls);
        if (c.text)
            mime.setText(QStringLiteral("some text"));
        EXPECT_EQ(readFileURLs(&mime), c.read) << c.name;
        EXPECT_EQ(acceptsFileDrag(&mime, c.actions), c.accepted) << c.name;
    }
    // A null data pointer reads as an empty list.
    EXPECT_TRUE(readFileURLs(nullptr).isEmpty());
}

} // namespace
