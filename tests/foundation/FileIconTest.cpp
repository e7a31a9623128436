#include "foundation/FileIcon.h"

#include "support/TempHome.h"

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
