#include "design/ThumbnailLoader.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A PDF's thumbnail is its first page, covering the asked size; a document
// that cannot be read gives none.
TEST(ThumbnailLoader, APdfShowsItsFirstPageAndABrokenOneNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two pages.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.fillRect(painter.window(), Qt::red);
        writer.newPage();
        painter.fillRect(painter.window(), Qt::blue);
    }
    const QImage thumbnail = ThumbnailLoader::render(path, QSize(64, 64));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_GE(thumbnail.width(), 64);
    EXPECT_GE(thumbnail.height(), 64);
    const QColor centre = thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.blue(), 60);

    const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.7\nnot a document\n");
    file.close();
    EXPECT_TRUE(ThumbnailLoader::render(broken, QSize(64, 64)).isNull());
}
