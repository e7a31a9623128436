/*
 * Checks how the audit turns the desktop portal's permission store into rows of service and
 * application. A mock of the store runs on a private D-Bus bus whose address is handed to the
 * audit, so the real session is not asked. The answers are matched with the desktop entries in a
 * temporary Linux home to tell which applications are gone. A second bus without the store shows
 * the result when there is nothing to read.
 */
#include "security/PermissionAudit.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/Printers.h"
#include "support/PrivateMockBus.h"
#include "support/TempHome.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Puts each row into one string, such as "camera org.example.Gone gone", so that content, order
// and the removed flag are compared together.
QStringList lines(const PermissionAudit &audit)
{
    QStringList list;
    for (const QVariant &row : audit.rows()) {
        const QVariantMap map = row.toMap();
        list << map.value(QStringLiteral("service")).toString() + u' ' + map.value(QStringLiteral("app")).toString()
                    + (map.value(QStringLiteral("installed")).toBool() ? QString() : QStringLiteral(" gone"));
    }
    return list;
}

void refresh(PermissionAudit &audit)
{
    // The spy is connected before refresh() is called, so a signal sent during the call is not
    // missed.
    QSignalSpy changed(&audit, &PermissionAudit::changed);
    audit.refresh();
    ASSERT_TRUE(awaitUntil([&] { return !changed.isEmpty(); }));
}

} // namespace

// Who holds the camera, the microphone and the location, as the portal's
// store tells it: granted entries only (the location entry holds an accuracy
// and a time rather than "yes"), an application without its desktop entry
// flagged.
TEST(PermissionAuditTest, GrantsFromThePortalsStoreWithRemovedAppsFlagged)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    TempHome home{TempHome::LinuxLayout{}};
    {
        // Paint is the one application given a desktop entry. The inner block closes the file, so
        // its text is on disk before the audit looks.
        QFile entry(home.makeFile(QStringLiteral(".local/share/applications/org.example.Paint.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Paint Studio\nExec=paint\n");
    }
    PrivateMockBus bus({QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                        QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                        QStringLiteral("org.freedesktop.impl.portal.PermissionStore")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    // The mock's Lookup takes two strings and picks the answer by the second, the entry's name. It
    // returns a dictionary from application to a list of strings, plus a variant, and an unknown
    // name raises the portal's NotFound error.
    ASSERT_TRUE(bus.addMethod(
        QStringLiteral("Lookup"), QStringLiteral("ss"), QStringLiteral("a{sas}v"),
        QStringLiteral(
            "tables = {'camera': {'org.example.Paint': ['yes'], 'org.example.Gone': ['yes'],"
            " 'org.example.Denied': ['no']}, 'microphone': {'org.example.Gone': ['yes']},"
            " 'location': {'org.example.Paint': ['EXACT', '1766300000'], 'org.example.Weather': ['CITY', '0'],"
            " 'org.example.Denied': ['NONE', '1766300000']}}\n"
            "if args[1] not in tables:\n"
            "    raise dbus.exceptions.DBusException('none', name='org.freedesktop.portal.Error.NotFound')\n"
            "ret = (dbus.Dictionary(tables[args[1]], signature='sas'), dbus.String('', variant_level=1))")));

    PermissionAudit audit(nullptr, bus.address());
    refresh(audit);
    EXPECT_TRUE(audit.available());
    // Denied is left out for both 'no' and 'NONE', while 'EXACT' and 'CITY' count as grants, even
    // with the time '0'. Gone comes before Paint although the mock's table names Paint first.
    EXPECT_EQ(
        lines(audit),
        (QStringList{QStringLiteral("camera org.example.Gone gone"), QStringLiteral("camera org.example.Paint"),
                     QStringLiteral("microphone org.example.Gone gone"), QStringLiteral("location org.example.Paint"),
                     QStringLiteral("location org.example.Weather gone")}));
    // Rows are counted, not applications: Gone appears under camera and microphone, and Weather
    // adds the third.
    EXPECT_EQ(audit.goneCount(), 3);
    // Each row is titled by the application's name, or by its identifier
    // once its entry is gone.
    QStringList titles;
    for (const QVariant &row : audit.rows())
        titles << row.toMap().value(QStringLiteral("title")).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("org.example.Gone"), QStringLiteral("Paint Studio"),
                                   QStringLiteral("org.example.Gone"), QStringLiteral("Paint Studio"),
                                   QStringLiteral("org.example.Weather")}));

    // No store on the bus: nothing to read, and the page says so.
    PrivateMockBus empty({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(empty.isUp()) << empty.error().toStdString();
    PermissionAudit none(nullptr, empty.address());
    refresh(none);
    // The changed signal and the loaded state come even when the store is absent; available() is
    // what tells this from a store that was read.
    EXPECT_TRUE(none.loaded());
    EXPECT_FALSE(none.available());
    EXPECT_TRUE(none.rows().isEmpty());
}
