/*
 * Checks how a bundle identifier, a signing team and free text are matched to one installed
 * application. The table-driven test hands ready-made entries to owner(), so it touches no disk,
 * while VendorKeys checks the key that the vendor step compares. The last test lets build() read
 * bundles from a temporary home and then looks one of them up. Together the expected results fix
 * the order team, identifier, vendor, and inside a step the entry that comes first in the list
 * wins.
 */
#include "apps/AppOwnerIndex.h"
#include "platform/apps/CodeSignature.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The identifier is stored as given, so cases pass it lower-cased, the form build() also stores.
// Leaving out the team gives nullopt, which is not the same input as the empty QString of the
// "empty team" case.
AppOwnerIndex::Entry app(const QString &name, const QString &bundleID, std::optional<QString> team = std::nullopt)
{
    return {name, bundleID, std::move(team), QStringLiteral("/Applications/") + name + QStringLiteral(".app")};
}

// The rows below fill this struct by position, so a field moved or inserted here shifts the
// meaning of each row.
struct OwnerCase
{
    // Printed with each failure, since a parameterized test is otherwise known by its index alone.
    const char *what;
    // The order is part of the input: it decides between entries that hit in the same step.
    QList<AppOwnerIndex::Entry> apps;
    // nullopt leaves the identifier and vendor steps nothing to compare.
    std::optional<QString> bundleID;
    std::optional<QString> team;
    QString text;
    std::optional<QString> expected; // name of the owner
};

// Holds no state and only binds the parameter type to TEST_P.
class OwnerLookup : public ::testing::TestWithParam<OwnerCase>
{};

TEST_P(OwnerLookup, FindsTheFirstOwnerOfTheFirstStepThatHits)
{
    const OwnerCase &c = GetParam();
    // Filled straight from the row, bypassing build(), so the lookup sees exactly these entries in
    // this order.
    const AppOwnerIndex index{c.apps};
    const std::optional<AppOwnerIndex::Entry> found = index.owner(c.bundleID, c.team, c.text);
    if (c.expected) {
        // ASSERT rather than EXPECT: the next line dereferences found and must not run without a
        // value.
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->name, *c.expected) << c.what;
    } else {
        // The streamed text is evaluated only when the expectation fails, that is when found does
        // hold an entry, so the dereference is valid.
        EXPECT_FALSE(found) << c.what << ": " << found->name.toStdString();
    }
}

const QString kNone;

// The identifier step works in both directions but needs a dot at the boundary:
// com.vendor.product.pkg starts with "com.vendor.product.", and com.vendor.product in turn is a
// prefix of com.vendor.product.agent. It goes through the list once, so Suite, a prefix of
// com.vendor.suite.helper, wins before the exact match of Helper is reached. The name step drops
// spaces, so "My App" is found as MyApp, but "Z 1" leaves just two characters and is refused
// although the text contains Z1.
INSTANTIATE_TEST_SUITE_P(
    AppOwnerIndexTest, OwnerLookup,
    ::testing::Values(
        OwnerCase{"empty index", {}, "com.vendor.product", "TEAM1", "Product Helper", std::nullopt},
        OwnerCase{"receipt below an application",
                  {app("Product", "com.vendor.product")},
                  "com.vendor.product.pkg",
                  std::nullopt,
                  kNone,
                  "Product"},
        OwnerCase{"application below the identifier",
                  {app("Agent", "com.vendor.product.agent")},
                  "com.vendor.product",
                  std::nullopt,
                  kNone,
                  "Agent"},
        OwnerCase{"identifier compared lower-cased",
                  {app("Product", "com.vendor.product")},
                  "COM.Vendor.Product.Helper",
                  std::nullopt,
                  kNone,
                  "Product"},
        // com.vendor.app is no dotted prefix of com.vendor.application, so the
        // exact match of a later entry wins step 2 ...
        OwnerCase{"prefix needs a dot",
                  {app("App", "com.vendor.app"), app("Application", "com.vendor.application")},
                  "com.vendor.application",
                  std::nullopt,
                  kNone,
                  "Application"},
        // ... and without it the vendor step ties them.
        OwnerCase{"same vendor", {app("App", "com.vendor.app")}, "com.vendor.application", std::nullopt, kNone, "App"},
        OwnerCase{"earlier prefix beats a later exact match",
                  {app("Suite", "com.vendor.suite"), app("Helper", "com.vendor.suite.helper")},
                  "com.vendor.suite.helper",
                  std::nullopt,
                  kNone,
                  "Suite"},
        OwnerCase{"identifier beats vendor of an earlier entry",
                  {app("Other", "com.vendor.other"), app("Product", "com.vendor.product")},
                  "com.vendor.product.plugin",
                  std::nullopt,
                  kNone,
                  "Product"},
        OwnerCase{"generic prefix never ties",
                  {app("Someone", "io.github.someone.app")},
                  "io.github.someone.plugin",
                  std::nullopt,
                  kNone,
                  std::nullopt},
        OwnerCase{"two-piece identifier, found by the identifier step only",
                  {app("Other", "com.vendor2.other"), app("Tool", "com.vendor.tool")},
                  "com.vendor",
                  std::nullopt,
                  kNone,
                  "Tool"},
        OwnerCase{"two-piece application has no vendor",
                  {app("Vendor", "com.vendor")},
                  "com.vendor.tool",
                  std::nullopt,
                  kNone,
                  "Vendor"},
        OwnerCase{"empty team skips step 1",
                  {app("Unsigned", "org.a.b", QString()), app("Product", "com.vendor.product")},
                  "com.vendor.product",
                  QString(),
                  kNone,
                  "Product"},
        OwnerCase{"team wins over the identifier",
                  {app("Editor", "com.maker.editor", "TEAM1"), app("Product", "com.vendor.product")},
                  "com.vendor.product",
                  "TEAM1",
                  kNone,
                  "Editor"},
        OwnerCase{"team is case-sensitive",
                  {app("Editor", "com.maker.editor", "TEAM1")},
                  std::nullopt,
                  "team1",
                  kNone,
                  std::nullopt},
        OwnerCase{"first of two with the same team",
                  {app("First", "com.a.first", "T"), app("Second", "com.b.second", "T")},
                  std::nullopt,
                  "T",
                  kNone,
                  "First"},
        OwnerCase{"first of two with the same vendor",
                  {app("First", "com.v.first"), app("Second", "com.v.second")},
                  "com.v.third",
                  std::nullopt,
                  kNone,
                  "First"},
        OwnerCase{"name found in the text, spaces ignored",
                  {app("My App", "org.x.y")},
                  std::nullopt,
                  std::nullopt,
                  "MyApp Sync plugin mysync",
                  "My App"},
        OwnerCase{"short name never found by name",
                  {app("Z 1", "org.x.y")},
                  std::nullopt,
                  std::nullopt,
                  "Z1 plugin z1",
                  std::nullopt},
        OwnerCase{"empty text never matches",
                  {app("Product", "org.x.y")},
                  "net.other.thing",
                  std::nullopt,
                  kNone,
                  std::nullopt}));

// A key is the first two non-empty pieces, lower-cased, and exists only when a third piece
// follows: com..vendor..product gives com.vendor, while com.vendor gives none. Prefixes such as
// io.github are shared by unrelated makers, so they give no key; otherwise two strangers'
// applications would count as one vendor.
TEST(AppOwnerIndexTest, VendorKeys)
{
    const QList<std::pair<QString, std::optional<QString>>> cases = {
        {"com.vendor.product", "com.vendor"},
        {"COM.Vendor.Product.Plugin", "com.vendor"},
        {"com..vendor..product", "com.vendor"}, // empty pieces dropped
        {"com.vendor", std::nullopt},
        {"product", std::nullopt},
        {"", std::nullopt},
        {"com.github.someone.tool", std::nullopt},
        {"io.github.someone.app", std::nullopt},
        {"org.mozilla.firefox", std::nullopt},
        {"net.sourceforge.x.y", std::nullopt},
        {"org.sparkle-project.Sparkle", std::nullopt},
    };
    for (const auto &[id, key] : cases)
        EXPECT_EQ(AppOwnerIndex::vendorKey(id), key) << id.toStdString();
}

// Zeta is written first but Alpha is expected first, so the order comes from build() and not from
// creation. The names come from the bundle folders, because the plists hold nothing but an
// identifier.
TEST(AppOwnerIndexTest, BuildTakesInstalledApplicationsWithoutApplesInListOrder)
{
    TempHome home;
    // The smallest bundle build() accepts here. A failed ASSERT inside a lambda leaves only the
    // lambda, so the test itself would go on to the size check.
    const auto bundle = [&](const QString &path, const QString &id) {
        QDir().mkpath(path + "/Contents");
        QFile info(path + "/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>CFBundleIdentifier</key><string>%1</string></dict></plist>\n")
                       .arg(id)
                       .toUtf8());
    };
    const QString zeta = home.systemPath("/Applications/Zeta Sync.app");
    const QString alpha = home.filePath("Applications/Alpha.app");
    bundle(zeta, "com.Vendor.ZetaSync");
    bundle(alpha, "org.alpha.Alpha");
    bundle(home.systemPath("/Applications/Notes.app"), "com.apple.Notes");
    // Applications outside the home are known by their logical paths.
    const QString zetaLogical = QStringLiteral("/Applications/Zeta Sync.app");
    // Keyed by the logical path, not by the place in the temporary home where the bundle was
    // written. It must be set before build(), which copies the team into the entry.
    platform::setTeamIdentifierForTests(zetaLogical, "ZTEAM");

    const AppOwnerIndex index = AppOwnerIndex::build();
    // Set back before the first assertion, because an ASSERT that returns early would otherwise
    // leave ZTEAM in place for later tests.
    platform::setTeamIdentifierForTests(zetaLogical, QString());

    // Three bundles were written; com.apple.Notes is dropped. The check also guards the indexing
    // below.
    ASSERT_EQ(index.apps.size(), 2);
    EXPECT_EQ(index.apps[0].name, "Alpha");
    EXPECT_EQ(index.apps[0].bundleID, "org.alpha.alpha");
    EXPECT_FALSE(index.apps[0].team);
    EXPECT_EQ(index.apps[1].name, "Zeta Sync");
    EXPECT_EQ(index.apps[1].bundleID, "com.vendor.zetasync");
    EXPECT_EQ(index.apps[1].path, zetaLogical);
    EXPECT_EQ(index.apps[1].team, QStringLiteral("ZTEAM"));
    // With neither identifier nor text given, a hit can come only from the team step.
    const std::optional<AppOwnerIndex::Entry> byTeam = index.owner(std::nullopt, QStringLiteral("ZTEAM"), QString());
    ASSERT_TRUE(byTeam);
    EXPECT_EQ(byTeam->name, "Zeta Sync");

    // A second home takes the place of the first while that one still exists, so build() must read
    // the folders anew and find nothing.
    TempHome empty;
    EXPECT_TRUE(AppOwnerIndex::build().apps.isEmpty());
}

} // namespace
