/*
 * Checks the tray item over a private bus, from both ends. An item registers with a watcher and
 * reports the outcome through registrationFinished; the tray's side then reads its properties or
 * sends clicks, which come back as signals. The tests cover a single item, a watcher that appears
 * late, two items on one connection, and a program reading its own items. All of it runs on one
 * event loop, so answers are waited for with qWaitFor or a signal spy.
 */
#include "platform/statusitem/StatusNotifierItem.h"
#include "platform/statusitem/TrayItems.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/PrivateMockBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The name, path and interface under which the mock bus plays the watcher.
PrivateMockBus::Service watcher()
{
    return {QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
            QStringLiteral("org.kde.StatusNotifierWatcher")};
}

// Opens a connection of its own to the private bus. The name identifies it within the process, and
// the tests disconnect by that same name.
QDBusConnection connect(const PrivateMockBus &bus, const QString &name)
{
    return QDBusConnection::connectToBus(bus.address(), name);
}

// Waits for the item's answer from the watcher.
bool registered(platform::StatusNotifierItem &item)
{
    // The spy is in place before the request, so an early answer is not missed. False covers three
    // cases: the request was refused at once, no answer came within ten seconds, or the answer was
    // no.
    QSignalSpy finished(&item, &platform::StatusNotifierItem::registrationFinished);
    if (!item.registerItem())
        return false;
    if (!finished.wait(10000))
        return false;
    return finished.first().first().toBool();
}

TEST(StatusNotifierItemTest, RegistersWithTheWatcherAndAnswersTheTray)
{
    PrivateMockBus bus(watcher());
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    // The mock watcher takes the item's name as one string and returns nothing.
    ASSERT_TRUE(bus.addMethod(QStringLiteral("RegisterStatusNotifierItem"), QStringLiteral("s"), QString(), QString()));

    platform::StatusNotifierItem item(QStringLiteral("vesk"), connect(bus, QStringLiteral("item")));
    item.setTitle(QStringLiteral("Pemmo"));
    // The colour is half transparent and its four channels differ, so a wrong byte order would
    // show in the check below.
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(0x11, 0x22, 0x33, 0x80));
    item.setIcons({picture});
    item.setToolTip(QStringLiteral("Pemmo"), QStringLiteral("CPU 12%"));
    ASSERT_TRUE(registered(item));
    EXPECT_TRUE(item.isRegistered());
    // The call log holds the argument the item sent, so its service name must turn up there.
    EXPECT_TRUE(bus.callLog().contains(item.serviceName())) << bus.callLog().toStdString();

    // The tray's side: another connection reads the properties and clicks.
    QDBusConnection tray = connect(bus, QStringLiteral("tray"));
    // Reads one property as a tray would. The item answers from this same thread, so a blocking
    // call would stop it from replying; the call is sent asynchronously and the event loop runs
    // until it finishes.
    const auto property = [&](const char *name) {
        QDBusMessage get =
            QDBusMessage::createMethodCall(item.serviceName(), QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QString::fromLatin1(name);
        QDBusPendingCall call = tray.asyncCall(get);
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 10000));
        return call.reply();
    };
    const QDBusMessage title = property("Title");
    ASSERT_EQ(title.type(), QDBusMessage::ReplyMessage) << title.errorMessage().toStdString();
    // Get wraps its result in a variant, which is taken off before the string can be read.
    EXPECT_EQ(title.arguments().first().value<QDBusVariant>().variant().toString(), QStringLiteral("Pemmo"));

    // IconPixmap: a(iiay), ARGB in network byte order.
    const QDBusMessage icons = property("IconPixmap");
    ASSERT_EQ(icons.type(), QDBusMessage::ReplyMessage) << icons.errorMessage().toStdString();
    const QDBusArgument list = icons.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>();
    int width = 0, height = 0;
    QByteArray bytes;
    // Opens the array, then the structure of width, height and bytes for the first picture; the
    // extraction has to follow this nesting.
    list.beginArray();
    ASSERT_FALSE(list.atEnd());
    list.beginStructure();
    list >> width >> height >> bytes;
    list.endStructure();
    list.endArray();
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    // Eight pixels of four bytes each make 32 bytes.
    ASSERT_EQ(bytes.size(), 4 * 2 * 4);
    // Alpha comes first, then red, green and blue: 80 11 22 33, whatever the byte order of the
    // machine.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("80112233"));

    QSignalSpy activated(&item, &platform::StatusNotifierItem::activated);
    QSignalSpy menu(&item, &platform::StatusNotifierItem::contextMenuRequested);
    // Both clicks are sent without waiting for a reply; the signals they raise are the result.
    for (const char *method : {"Activate", "ContextMenu"}) {
        QDBusMessage click =
            QDBusMessage::createMethodCall(item.serviceName(), QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(method));
        click << 120 << 8;
        tray.asyncCall(click);
    }
    // Exactly one signal of each kind, so neither click is taken for the other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.size() == 1 && menu.size() == 1; }, 10000));
    EXPECT_EQ(activated.first().first().toPoint(), QPoint(120, 8));
    EXPECT_EQ(menu.first().first().toPoint(), QPoint(120, 8));

    QDBusConnection::disconnectFromBus(QStringLiteral("tray"));
    QDBusConnection::disconnectFromBus(QStringLiteral("item"));
}

TEST(StatusNotifierItemTest, WithoutAWatcherThereIsNoTrayUntilOneComesUp)
{
    // The mock service has an unrelated name, which leaves the watcher's name without an owner at
    // first.
    PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    {
        platform::StatusNotifierItem item(QStringLiteral("vesk"), connect(bus, QStringLiteral("lonely")));
        QSignalSpy finished(&item, &platform::StatusNotifierItem::registrationFinished);
        // The request itself is accepted, as the bus is there; that no watcher answers comes
        // later, as false through the signal.
        ASSERT_TRUE(item.registerItem());
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_FALSE(item.isRegistered());

        // The tray starts later: the item announces itself to its watcher.
        FakeStatusNotifierWatcher watcher(connect(bus, QStringLiteral("tray")));
        ASSERT_TRUE(watcher.isUp());
        // The second result arrives without another registerItem call: the watcher's appearance is
        // enough.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 10000));
        EXPECT_TRUE(finished.last().first().toBool());
        EXPECT_TRUE(item.isRegistered());
        EXPECT_EQ(watcher.registered(), QStringList{item.serviceName()});
    }
    // The inner block has ended by now, so the item and the watcher are gone before their
    // connections are closed.
    QDBusConnection::disconnectFromBus(QStringLiteral("tray"));
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));

    // No bus at all: refused at once.
    platform::StatusNotifierItem offline(
        QStringLiteral("vesk"),
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("offline")));
    EXPECT_FALSE(offline.registerItem());
    QDBusConnection::disconnectFromBus(QStringLiteral("offline"));
}

TEST(StatusNotifierItemTest, TwoItemsOnOneConnectionAreBothInTheTray)
{
    // The status item and the icon manager's arrow share the program's
    // session connection; the tray must find and read both.
    PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    {
        // The watcher is up before either item registers, so the first attempt of each must
        // succeed.
        FakeStatusNotifierWatcher watcher(connect(bus, QStringLiteral("tray")));
        ASSERT_TRUE(watcher.isUp());
        const QDBusConnection program = connect(bus, QStringLiteral("program"));
        platform::StatusNotifierItem status(QStringLiteral("vesk"), program);
        platform::StatusNotifierItem arrow(QStringLiteral("VeskMenuBarToggle"), program);
        ASSERT_TRUE(registered(status));
        ASSERT_TRUE(registered(arrow));
        // The first item takes the usual path; the second must get another, as one connection can
        // serve only one object at a path.
        EXPECT_EQ(status.objectPath(), QStringLiteral("/StatusNotifierItem"));
        EXPECT_NE(arrow.objectPath(), status.objectPath());
        ASSERT_EQ(watcher.registered().size(), 2) << watcher.registered().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(watcher.registered().first(), status.serviceName());
        // The second item is listed by the connection's unique name followed directly by its
        // object path, since the name alone would not tell the two apart.
        EXPECT_EQ(watcher.registered().last(), program.baseService() + arrow.objectPath());

        // The tray reads over a connection of its own, as a separate program would.
        platform::TrayItems tray(connect(bus, QStringLiteral("host")));
        // Stays empty until the callback runs, which tells a missing answer from an empty tray.
        std::optional<QList<platform::TrayEntry>> entries;
        tray.read([&](const QList<platform::TrayEntry> &read) { entries = read; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return entries.has_value(); }, 10000));
        ASSERT_EQ(entries->size(), 2);
        // The entries come in the order in which the items registered.
        EXPECT_EQ(entries->at(0).id, QStringLiteral("vesk"));
        EXPECT_EQ(entries->at(1).id, QStringLiteral("VeskMenuBarToggle"));

        // Either can go and come back; the other stays where it is.
        status.unregisterItem();
        // The usual path is free again after unregistering, and the first item gets it back while
        // the second keeps its own.
        ASSERT_TRUE(registered(status));
        EXPECT_EQ(status.objectPath(), QStringLiteral("/StatusNotifierItem"));
        QSignalSpy clicked(&arrow, &platform::StatusNotifierItem::activated);
        // The click names the connection and the path separately, and it has to reach the second
        // item although both share the connection.
        tray.activate(program.baseService(), arrow.objectPath(), QPoint(30, 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.size() == 1; }, 10000));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("host"));
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tray"));
}

TEST(StatusNotifierItemTest, TheProgramReadsItsOwnItemOnceWhateverTheWatcherLists)
{
    // The program's own reading of the tray, on the connection its items
    // are on: the watcher lists the second item by its path, or (as some
    // do) by the connection's unique name alone.
    const struct
    {
        bool keepsPaths;
        QStringList ids;
    } cases[] = {
        {true, {QStringLiteral("vesk"), QStringLiteral("VeskMenuBarToggle")}},
        {false, {QStringLiteral("vesk")}},
    };
    for (const auto &c : cases) {
        PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
        ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
        {
            FakeStatusNotifierWatcher watcher(connect(bus, QStringLiteral("tray")), c.keepsPaths);
            ASSERT_TRUE(watcher.isUp());
            const QDBusConnection program = connect(bus, QStringLiteral("program"));
            platform::StatusNotifierItem status(QStringLiteral("vesk"), program);
            platform::StatusNotifierItem arrow(QStringLiteral("VeskMenuBarToggle"), program);
            ASSERT_TRUE(registered(status));
            ASSERT_TRUE(registered(arrow));
            // The watcher holds two entries in both cases, so a shorter result below comes from
            // the reading and not from a failed registration.
            ASSERT_EQ(watcher.registered().size(), 2);

            // Reader and items share one connection here, so the program is asking itself for the
            // properties.
            platform::TrayItems tray(program);
            std::optional<QList<platform::TrayEntry>> entries;
            tray.read([&](const QList<platform::TrayEntry> &read) { entries = read; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return entries.has_value(); }, 10000));
            QStringList ids;
            for (const platform::TrayEntry &entry : *entries)
                ids << entry.id;
            EXPECT_EQ(ids, c.ids) << "keeps paths: " << c.keepsPaths;
        }
        // Each round has a new bus but uses the same connection names. They must be released, as
        // connectToBus returns the existing connection for a name still in use.
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("tray"));
    }
}

} // namespace
