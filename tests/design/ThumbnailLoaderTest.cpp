#include "design/ThumbnailLoader.h"

#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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

// A picture stored with one bit per pixel and a palette keeps its colours
// when its thumbnail is much smaller than the picture.
TEST(ThumbnailLoader, AShrunkTwoColourPictureKeepsItsColours)
{
    QTemporaryDir dir;
    QImage twoColours(QSize(1000, 500), QImage::Format_Mono);
    twoColours.setColorTable({qRgb(0, 160, 0), qRgb(220, 0, 0)});
    twoColours.fill(0);
    for (int y = 0; y < twoColours.height(); ++y)
        for (int x = 0; x < twoColours.width() / 2; ++x)
            twoColours.setPixel(x, y, 1);
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(twoColours.save(path, "png"));
    ASSERT_EQ(QImageReader(path).imageFormat(), QImage::Format_Mono);
    const QImage thumbnail = ThumbnailLoader::render(path, QSize(120, 60));
    ASSERT_EQ(thumbnail.size(), QSize(120, 60));
    const QColor left = thumbnail.pixelColor(30, 30);
    const QColor right = thumbnail.pixelColor(90, 30);
    EXPECT_NEAR(left.red(), 220, 12);
    EXPECT_NEAR(left.green(), 0, 12);
    EXPECT_NEAR(right.red(), 0, 12);
    EXPECT_NEAR(right.green(), 160, 12);
}

// Making a thumbnail is no use of the file: a picture's and another file's
// last-access time stay where they were (the large-file list reads them as
// the files' last opening).
TEST(ThumbnailLoader, LeavesTheLastAccessTimeAlone)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("旅行 photo.png"));
    QImage image(QSize(300, 200), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "png"));
    const QString archive = dir.filePath(QStringLiteral("old backup.zip"));
    {
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(4096, 'z'));
    }
    // Last opened and changed two years ago: an ordinary read moves the
    // access time on a relatime mount.
    const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
    for (const QString &path : {picture, archive}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
        ThumbnailLoader::render(path, QSize(64, 64));
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_atim.tv_sec, 1700000000);
    }
    EXPECT_FALSE(ThumbnailLoader::render(picture, QSize(64, 64)).isNull());
}
