#include "platform/statusitem/TrayItems.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(TrayItemsTest, WatcherEntriesNameTheServiceAndItsObject)
{
    const struct
    {
        const char *entry;
        const char *service;
        const char *path;
    } cases[] = {
        {"org.kde.StatusNotifierItem-42-1", "org.kde.StatusNotifierItem-42-1", "/StatusNotifierItem"},
        {":1.87/org/ayatana/NotificationItem/nm", ":1.87", "/org/ayatana/NotificationItem/nm"},
        {":1.9/StatusNotifierItem", ":1.9", "/StatusNotifierItem"},
    };
    for (const auto &c : cases) {
        const auto [service, path] = platform::TrayItems::address(QString::fromLatin1(c.entry));
        EXPECT_EQ(service, QString::fromLatin1(c.service)) << c.entry;
        EXPECT_EQ(path, QString::fromLatin1(c.path)) << c.entry;
    }
}

TEST(TrayItemsTest, PicturesAreReadInNetworkByteOrderAndRefusedWhenShort)
{
    QByteArray bytes(2 * 1 * 4, Qt::Uninitialized);
    auto *pixels = reinterpret_cast<quint32 *>(bytes.data());
    pixels[0] = qToBigEndian(quint32(0xff112233));
    pixels[1] = qToBigEndian(quint32(0x80445566));
    const QImage image = platform::TrayItems::fromPixmapBytes(2, 1, bytes);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xff112233u);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0x80);
    EXPECT_TRUE(platform::TrayItems::fromPixmapBytes(2, 2, bytes).isNull());
    EXPECT_TRUE(platform::TrayItems::fromPixmapBytes(0, 0, QByteArray()).isNull());
}

} // namespace
