/*
 * Checks platform::TrayItems from its static helpers up to a full read over D-Bus. The helpers are
 * tried first on plain values: splitting a watcher entry, decoding pixmap bytes and finding a
 * named picture in a folder. The last test then puts a mock item and a fake watcher on a private
 * bus and reads them through a TrayItems object, so that the folder lookup is also seen from the
 * tray. The pictures lie in a temporary folder, and the two bus connections are closed by name
 * once their users are gone.
 */
#include "platform/statusitem/TrayItems.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/PrivateMockBus.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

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
    // An entry without a slash is a service alone and gets the path "/StatusNotifierItem".
    // Otherwise the first slash splits it and stays with the path: ":1.9/StatusNotifierItem" gives
    // ":1.9" and "/StatusNotifierItem".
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
    // The opaque pixel is compared whole, the translucent one by its alpha alone, as a
    // premultiplied format may round its colours.
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0x80);
    // A 2 by 2 picture needs 16 bytes and the buffer holds 8, so the result is a null image. A
    // size of 0 by 0 gives a null image too, though no byte is short.
    EXPECT_TRUE(platform::TrayItems::fromPixmapBytes(2, 2, bytes).isNull());
    EXPECT_TRUE(platform::TrayItems::fromPixmapBytes(0, 0, QByteArray()).isNull());
}

// A square picture of `side` pixels saved at `path`, its folders made.
bool savePicture(const QString &path, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(qRgba(200, 40, 40, 255));
    // QImage::save makes no folders, so mkpath comes first, and a failure there skips the save.
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

TEST(TrayItemsTest, AnItemsOwnIconFolderGivesItsPicture)
{
    // Electron and libappindicator items name a picture by IconName in a
    // folder of their own (IconThemePath), not in the desktop's theme.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString flat = root.filePath(QStringLiteral("flat"));
    const QString themed = root.filePath(QStringLiteral("themed"));
    ASSERT_TRUE(savePicture(flat + QStringLiteral("/tray-icon.png"), 22));
    ASSERT_TRUE(savePicture(themed + QStringLiteral("/hicolor/16x16/apps/tray-icon.png"), 16));
    ASSERT_TRUE(savePicture(themed + QStringLiteral("/hicolor/48x48/apps/tray-icon.png"), 48));
    const struct
    {
        QString folder;
        QString name;
        // The expected width; 0 stands for no picture, since a null QImage is 0 wide. The themed
        // folder holds 16 and 48 pixel copies and the larger must win. "../flat/tray-icon" would
        // lead to an existing file, so its 0 shows that a name with a path in it is refused.
        int side;
    } cases[] = {
        {flat, QStringLiteral("tray-icon"), 22},
        {themed, QStringLiteral("tray-icon"), 48},
        {flat, QStringLiteral("other"), 0},
        {QString(), QStringLiteral("tray-icon"), 0},
        {flat, QStringLiteral("../flat/tray-icon"), 0},
    };
    for (const auto &c : cases) {
        const QImage image = platform::TrayItems::fromThemePath(c.folder, c.name);
        EXPECT_EQ(image.width(), c.side) << c.folder.toStdString() << " " << c.name.toStdString();
    }

    // Read from the tray: the item hands out no IconPixmap.
    PrivateMockBus bus({QStringLiteral("org.example.Chat"), QStringLiteral("/StatusNotifierItem"),
                        QStringLiteral("org.kde.StatusNotifierItem")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
    const QString item = QStringLiteral("org.kde.StatusNotifierItem");
    for (const auto &[name, value] :
         {std::pair{"Id", QStringLiteral("chat")}, std::pair{"IconName", QStringLiteral("tray-icon")},
          std::pair{"IconThemePath", flat}}) {
        // The value is wrapped in a QDBusVariant because AddProperty takes a D-Bus variant there;
        // a bare QString would go out as a plain string.
        ASSERT_TRUE(bus.call(mock, QStringLiteral("AddProperty"),
                             {item, QString::fromLatin1(name), QVariant::fromValue(QDBusVariant(value))}));
    }
    {
        // The inner scope destroys the tray reader and the watcher before their connections are
        // dropped by name below.
        FakeStatusNotifierWatcher watcher(QDBusConnection::connectToBus(bus.address(), QStringLiteral("tray")));
        ASSERT_TRUE(watcher.isUp());
        watcher.RegisterStatusNotifierItem(QStringLiteral("org.example.Chat"));
        platform::TrayItems tray(QDBusConnection::connectToBus(bus.address(), QStringLiteral("host")));
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer that
        // lists no items.
        std::optional<QList<platform::TrayEntry>> entries;
        tray.read([&](const QList<platform::TrayEntry> &read) { entries = read; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return entries.has_value(); }, 10000));
        ASSERT_EQ(entries->size(), 1);
        EXPECT_EQ(entries->first().id, QStringLiteral("chat"));
        // 22 pixels is the size of the picture in the flat folder, so the image came by way of
        // IconThemePath and IconName.
        EXPECT_EQ(entries->first().image.size(), QSize(22, 22));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("host"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tray"));
}

} // namespace
