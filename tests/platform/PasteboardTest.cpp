#include "platform/clipboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

// Files written back to the clipboard reach a file manager as file URLs and a
// text field as their paths, one per line, as the desktop's file managers copy
// them: names with spaces, '#', '%' or letters beyond ASCII stay as they are.
TEST(Pasteboard, FilesArePastedAsUrlsAndAsTheirPaths)
{
    const QStringList paths{QStringLiteral("/tmp/Pasteboard/a photo #1.png"),
                            QStringLiteral("/tmp/Pasteboard/100%.txt"),
                            QStringLiteral("/tmp/Pasteboard/naïve 日记.md")};
    platform::QtPasteboard pasteboard;
    pasteboard.writeFiles(paths);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    QStringList fromUrls;
    for (const QUrl &url : mime->urls())
        fromUrls << url.toLocalFile();
    EXPECT_EQ(fromUrls, paths);
    EXPECT_EQ(mime->text().toStdString(), paths.join(u'\n').toStdString());
    EXPECT_EQ(pasteboard.data(platform::Pasteboard::plainText).toStdString(), paths.join(u'\n').toStdString());
}
