#include "foundation/FileIcon.h"

#include "support/TempHome.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(FileIcon, CachedPerPathAndSized)
{
    TempHome home;
    const QString file = home.makeFile(QStringLiteral("a.txt"), 10);
    const QImage first = FileIcon::image(file);
    EXPECT_EQ(first.size(), QSize(64, 64));
    EXPECT_EQ(FileIcon::image(file).cacheKey(), first.cacheKey());

    // A path that does not exist still gets an icon.
    EXPECT_FALSE(FileIcon::image(home.filePath(QStringLiteral("absent"))).isNull());
}

// With an icon theme installed (the build's dependencies bring one), a folder
// and files of different types get the theme's own, different icons rather
// than one generic document.
TEST(FileIcon, FoldersAndFileTypesGetTheirOwnIcons)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("Projects"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage folderIcon = FileIcon::image(folder);
    const QImage textIcon = FileIcon::image(home.makeFile(QStringLiteral("notes.txt"), 10));
    const QImage pictureIcon = FileIcon::image(home.makeFile(QStringLiteral("photo.png"), 10));
    for (const QImage *icon : {&folderIcon, &textIcon, &pictureIcon}) {
        const QImage argb = icon->convertToFormat(QImage::Format_ARGB32);
        bool painted = false;
        for (int y = 0; y < argb.height() && !painted; ++y)
            for (int x = 0; x < argb.width() && !painted; ++x)
                painted = qAlpha(argb.pixel(x, y)) != 0;
        EXPECT_TRUE(painted);
    }
    EXPECT_NE(folderIcon, textIcon);
    EXPECT_NE(textIcon, pictureIcon);
}
