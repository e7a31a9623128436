/*
 * Tests how installer receipts become product groups, from path lists through single receipts to
 * whole scans. The early tests turn file lines into roots and read receipts from a fake package
 * utility; the later ones hand receipts and an index of installed apps to the grouping step and
 * check status, owner, leftovers and order. Grouping also looks at the disk, so files are first
 * laid out below a temporary home, while receipts and results keep using plain system paths.
 */
#include "apps/PackageScanner.h"
#include "apps/FakePkgutil.h"
#include "foundation/Defaults.h"
#include "support/FakeTools.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using Status = PackageGroup::Status;

namespace {

PackageReceipt receiptOf(const QString &id, const QStringList &roots)
{
    PackageReceipt r;
    r.pkgID = id;
    r.roots = roots;
    for (const QString &root : roots) {
        if (root.startsWith(QLatin1String("/Applications/")) && root.endsWith(QLatin1String(".app")))
            r.apps.append(root);
    }
    return r;
}

// An index that knows a single installed app. The bundle is not created on disk, so a group
// matched to it owes its status to the index alone.
AppOwnerIndex indexOf(const QString &name, const QString &bundleID)
{
    AppInfo app;
    app.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    app.name = name;
    app.bundleID = bundleID;
    return AppOwnerIndex::fromApps({app});
}

// Gives a pointer into the caller's list, which must outlive it, or null when no group has the id.
const PackageGroup *groupNamed(const QList<PackageGroup> &groups, const QString &id)
{
    for (const PackageGroup &g : groups) {
        if (g.id == id)
            return &g;
    }
    return nullptr;
}

QStringList pathsOf(const PackageGroup &g)
{
    QStringList paths;
    for (const PackageGroup::Leftover &l : g.leftovers)
        paths << l.path;
    return paths;
}

} // namespace

// Input lines are relative to the install location and have no leading slash; roots come back
// absolute. A bare shared folder such as Library/LaunchDaemons yields no root, and several lines
// inside one bundle yield one. The last case also pins the order: opt/homebrew is fed last but
// returned before usr/local, since the result is sorted.
TEST(PackageScannerTest, RootsOfFileLines)
{
    struct Case
    {
        QString location;
        QStringList files;
        QStringList roots;
    };
    const Case cases[] = {
        {"/", {"Applications/Foo.app/Contents/MacOS/Foo"}, {"/Applications/Foo.app"}},
        {"/", {"usr/local/bin/foo"}, {"/usr/local/bin/foo"}},
        {"/", {"Library/Application Support/Foo/data/x"}, {"/Library/Application Support/Foo"}},
        {"/", {"Library/LaunchDaemons", "usr/bin/tool"}, {}},
        {"//Applications//", {"Foo.app/x"}, {"/Applications/Foo.app"}},
        {"/Applications", {"Foo.app", "Foo.app/Contents", "Foo.app/Contents/Info.plist"}, {"/Applications/Foo.app"}},
        {"/",
         {"Library/LaunchDaemons/com.foo.helper.plist", "System/Library/x", "usr/local/share/man/man3/x.3",
          "Users/Shared/Foo/y", "opt/homebrew/bin/brew"},
         {"/Library/LaunchDaemons/com.foo.helper.plist", "/opt/homebrew", "/usr/local/share/man/man3"}},
    };
    for (const Case &c : cases) {
        // The install location is normalised by the receipt reader first.
        QString location = c.location;
        // For "//Applications//" this loop leaves "//Applications" and the next one
        // "/Applications". The size check keeps a lone "/" from being chopped to nothing.
        while (location.size() > 1 && location.endsWith(u'/'))
            location.chop(1);
        while (location.startsWith(QLatin1String("//")))
            location.remove(0, 1);
        EXPECT_EQ(PackageScanner::roots(c.files, location), c.roots) << c.files.join(u'|').toStdString();
    }
}

TEST(PackageScannerTest, ReceiptReadsLocationVolumeAndDates)
{
    TempHome home;
    FakePkgutil pkgutil;
    pkgutil.add("com.vendor.foo", {"Foo.app/x", "Foo.app/Contents/Info.plist"}, QStringLiteral("//Applications//"),
                "2.1");
    // A receipt for another volume is not returned at all, although its path alone would give a
    // root.
    pkgutil.add("com.vendor.elsewhere", {"Applications/E.app/x"}, QStringLiteral("/"), "1", 10,
                QStringLiteral("/Volumes/X"));
    // Wrong value types are tolerated, unlike a file that is no property list: the integer volume
    // does not reject the receipt, the textual time leaves the install date unset, and the absent
    // version reads as empty. With no location given, the roots come out as under "/".
    pkgutil.addRaw("com.vendor.oddvolume",
                   R"(<plist version="1.0"><dict><key>volume</key><integer>3</integer>
                      <key>install-time</key><string>soon</string></dict></plist>)",
                   {"Library/Application Support/Odd/x"});
    pkgutil.addRaw("com.vendor.broken", "not a property list", {"Applications/B.app/x"});

    const std::optional<PackageReceipt> foo = PackageScanner::receipt("com.vendor.foo");
    ASSERT_TRUE(foo);
    EXPECT_EQ(foo->roots, QStringList{"/Applications/Foo.app"});
    EXPECT_EQ(foo->apps, QStringList{"/Applications/Foo.app"});
    EXPECT_EQ(foo->version, "2.1");
    ASSERT_TRUE(foo->installed);
    EXPECT_EQ(foo->installed->toSecsSinceEpoch(), 1767225600);

    EXPECT_FALSE(PackageScanner::receipt("com.vendor.elsewhere"));
    EXPECT_FALSE(PackageScanner::receipt("com.vendor.broken"));

    const std::optional<PackageReceipt> odd = PackageScanner::receipt("com.vendor.oddvolume");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->roots, QStringList{"/Library/Application Support/Odd"});
    EXPECT_FALSE(odd->installed);
    EXPECT_EQ(odd->version, "");
}

TEST(PackageScannerTest, ReceiptsLeaveOutAppleAndReportAnUnreadableList)
{
    TempHome home;
    {
        FakePkgutil pkgutil;
        // The match on Apple's prefix is case-sensitive: com.apple.pkg.Core is left out,
        // Com.Apple.lookalike stays.
        pkgutil.add("com.apple.pkg.Core", {"usr/local/bin/x"});
        pkgutil.add("Com.Apple.lookalike", {"Library/Application Support/Look/x"});
        std::optional<QString> failure;
        const QList<PackageReceipt> found = PackageScanner::receipts(&failure);
        EXPECT_FALSE(failure);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().pkgID, "Com.Apple.lookalike");
    }
    // No package utility at all: the scan says so rather than reporting an
    // empty, all-clear system.
    FakeTools none;
    const PackageScanner::Result result = PackageScanner::scan();
    EXPECT_TRUE(result.groups.isEmpty());
    ASSERT_TRUE(result.failure);
    EXPECT_FALSE(result.failure->isEmpty());
}

TEST(PackageScannerTest, GroupsByProductAndDecidesStatus)
{
    TempHome home;
    QDir().mkpath(home.systemPath("/Library/Application Support/Product"));
    QFile(home.systemPath("/Library/Application Support/Product/data")).open(QIODevice::WriteOnly);
    QDir().mkpath(home.systemPath("/Library/Application Support/Zeta"));
    QFile zeta(home.systemPath("/Library/Application Support/Zeta/big"));
    ASSERT_TRUE(zeta.open(QIODevice::WriteOnly));
    // The sizes separate the sort rules. Zeta is far larger than the 9000-byte plist of
    // com.gone.app yet must come after it, so status outranks size; it comes before Product, whose
    // only file is empty, so size decides within one status.
    zeta.write(QByteArray(200000, 'z'));
    zeta.close();
    QDir().mkpath(home.systemPath("/Library/Extensions/Foo.kext"));
    QDir().mkpath(home.systemPath("/Library/LaunchDaemons"));
    QFile daemon(home.systemPath("/Library/LaunchDaemons/com.gone.helper.plist"));
    ASSERT_TRUE(daemon.open(QIODevice::WriteOnly));
    daemon.write(QByteArray(9000, 'x'));
    daemon.close();
    // The installed product's application is a link whose target is gone.
    QDir().mkpath(home.systemPath("/Applications"));
    // QFileInfo::exists follows links and would report this one as absent, yet the product must
    // count as installed: the link itself is what matters.
    ASSERT_TRUE(QFile::link(home.systemPath("/Nowhere.app"), home.systemPath("/Applications/Linked.app")));

    const QList<PackageReceipt> receipts = {
        receiptOf("com.vendor.product.core.pkg", {"/Library/Application Support/Product"}),
        receiptOf("com.vendor.product.agent", {"/Library/Extensions/Foo.kext"}),
        receiptOf("com.linked.app", {"/Applications/Linked.app", "/Library/Extensions/Foo.kext"}),
        receiptOf("com.gone.app", {"/Applications/Gone.app", "/Library/LaunchDaemons/com.gone.helper.plist"}),
        receiptOf("com.owned.tool", {"/Library/Application Support/Owned"}),
        receiptOf("com.vanished.tool", {"/Library/Application Support/Vanished"}),
        receiptOf("com.zeta.zeta", {"/Library/Application Support/Zeta"}),
    };
    // The products reach their status in different ways. com.gone.app lists an app that is not on
    // disk: leftover. com.linked.app lists one that is: installed. Those without an app are noApp,
    // except com.owned.tool, which shares com.owned with the indexed com.owned.suite and so counts
    // as installed. The first two receipts fold into com.vendor.product, their endings .core.pkg
    // and .agent dropped.
    const QList<PackageGroup> groups = PackageScanner::group(receipts, indexOf("Owner Suite", "com.owned.suite"));

    const PackageGroup *product = groupNamed(groups, "com.vendor.product");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->name, "Product");
    EXPECT_EQ(product->status, Status::noApp);
    EXPECT_EQ(product->packages.size(), 2);
    EXPECT_EQ(product->packages.first().pkgID, "com.vendor.product.agent");
    // The kext is shared with an installed product: never a leftover.
    EXPECT_EQ(pathsOf(*product), QStringList{"/Library/Application Support/Product"});

    const PackageGroup *linked = groupNamed(groups, "com.linked.app");
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->status, Status::installed);
    EXPECT_EQ(linked->owner, "Linked");
    EXPECT_TRUE(linked->leftovers.isEmpty());

    const PackageGroup *gone = groupNamed(groups, "com.gone.app");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->status, Status::leftover);
    EXPECT_EQ(gone->name, "Gone");
    EXPECT_EQ(pathsOf(*gone), QStringList{"/Library/LaunchDaemons/com.gone.helper.plist"});
    EXPECT_GT(gone->totalSize(), 0);

    const PackageGroup *owned = groupNamed(groups, "com.owned.tool");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->status, Status::installed); // through the vendor of the index
    EXPECT_EQ(owned->owner, "Owner Suite");

    const PackageGroup *vanished = groupNamed(groups, "com.vanished.tool");
    ASSERT_NE(vanished, nullptr);
    EXPECT_EQ(vanished->status, Status::noApp);
    EXPECT_TRUE(vanished->leftovers.isEmpty());

    // Status first, then the larger total, then the name.
    QStringList order;
    for (const PackageGroup &g : groups)
        order << g.id;
    EXPECT_EQ(order, (QStringList{"com.gone.app", "com.zeta.zeta", "com.vendor.product", "com.vanished.tool",
                                  "com.linked.app", "com.owned.tool"}));
}

TEST(PackageScannerTest, SharedFoldersAreLeftoversOnlyWhenWhollyListed)
{
    TempHome home;
    const auto file = [&](const QString &logical) {
        QDir().mkpath(QFileInfo(home.systemPath(logical)).path());
        QFile f(home.systemPath(logical));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    // man3 holds the product's page and another installer's; homebrew holds
    // far more than the product listed; the product's own opt folder holds
    // only what it listed.
    file("/usr/local/share/man/man3/x.3");
    file("/usr/local/share/man/man3/other.3");
    file("/opt/homebrew/bin/brew");
    file("/opt/homebrew/Cellar/wget/1.0/bin/wget");
    file("/opt/vendortool/bin/vt");
    file("/opt/vendortool/share/vt.1");

    FakePkgutil pkgutil;
    // The list names opt/vendortool and its two files but not the bin and share folders between
    // them; those do not count against it. Cellar/wget and other.3 hold files the product never
    // listed, which keeps their shared folders out.
    pkgutil.add("com.vendor.tool", {"usr/local/share/man/man3/x.3", "opt/homebrew/bin/brew", "opt/vendortool",
                                    "opt/vendortool/bin/vt", "opt/vendortool/share/vt.1"});
    const std::optional<PackageReceipt> r = PackageScanner::receipt("com.vendor.tool");
    ASSERT_TRUE(r);
    // Roots are worked out from the paths alone, so the shared folders are still present here;
    // they drop out only when group compares them with the disk.
    EXPECT_EQ(r->roots, (QStringList{"/opt/homebrew", "/opt/vendortool", "/usr/local/share/man/man3"}));

    const QList<PackageGroup> groups = PackageScanner::group({*r}, AppOwnerIndex{});
    ASSERT_EQ(groups.size(), 1);
    // Neither x.3 nor brew is offered on its own in place of its rejected folder, though both were
    // listed.
    EXPECT_EQ(pathsOf(groups.first()), QStringList{"/opt/vendortool"});
}
