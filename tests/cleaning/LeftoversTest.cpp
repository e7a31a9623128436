/*
 * Checks how leftovers of removed applications are told apart by name. bundleIDLike() reduces a
 * file name to an identifier, isInstalled() compares it with the installed ones, and scanOrphans()
 * applies such rules to temporary macOS and Linux homes. The scan tests put their own set in place
 * of the installed identifiers; that source belongs to no test object, so they reset it with
 * nullptr after scanning.
 */
#include "cleaning/Leftovers.h"
#include "CleaningTestSupport.h"
#include "fixtures/MacHomeGenerator.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using JunkScanner::bundleIDLike;
using JunkScanner::isInstalled;

TEST(Leftovers, BundleIdentifierLikeNames)
{
    // The order of the suffix checks decides the result: "tool.lockfile.plist" loses .plist and
    // then .lockfile, while "tool.plist.lockfile" loses just .lockfile, because the check for
    // .plist has already passed by then. At least three non-empty parts must remain.
    struct Case
    {
        const char *name;
        const char *expected; // nullptr: not an identifier
    } cases[] = {
        {"com.example.tool.plist", "com.example.tool"},
        {"Com.Example.Tool", "com.example.tool"},
        {"com.example.tool.savedState", "com.example.tool"},
        {"com.example.tool.binarycookies", "com.example.tool"},
        {"com.example.tool.lockfile", "com.example.tool"},
        {"com.example.tool.plist.lockfile", "com.example.tool.plist"}, // each suffix checked once, in order
        {"com.example.tool.lockfile.plist", "com.example.tool"},
        {"com.example.plist", nullptr}, // two parts once the suffix is gone
        {"example.app", nullptr},
        {"org2.example.tool", nullptr}, // first part not accepted
        {"io.github.some-tool_2", "io.github.some-tool_2"},
        {"com.4399.game", "com.4399.game"}, // digits are fine
        {"cn.腾讯.qq", "cn.腾讯.qq"},       // letters in the Unicode sense
        {"com.example.my tool", nullptr},
        {"com..example..tool", "com..example..tool"}, // empty parts dropped, dots kept
        {"info.x.y", "info.x.y"},
        {"org.example.Tool.desktop", "org.example.tool"}, // a log-in entry of a Linux home
        {"xyz.example.tool", nullptr},
    };
    for (const Case &c : cases) {
        // Read as UTF-8 because one name holds Chinese characters; Latin-1 would turn their bytes
        // into other letters.
        const auto got = bundleIDLike(QString::fromUtf8(c.name));
        if (c.expected)
            EXPECT_EQ(got.value_or("<none>"), QString::fromUtf8(c.expected)) << c.name;
        else
            EXPECT_FALSE(got.has_value()) << c.name;
    }
}

TEST(Leftovers, InstalledPrefixAndVendorRules)
{
    // Written in lower case, the form in which bundleIDLike() returns its identifiers.
    const QSet<QString> installed = {"com.example.tool", "org.other.app.pro", "net.vendor.alpha"};
    struct Case
    {
        const char *id;
        bool installed;
    } cases[] = {
        {"com.example.tool", true},     {"com.example.tool.agent", true}, // a helper of an installed app
        {"org.other.app", true},                                          // an installed app extends the name
        {"net.vendor.beta", true},                                        // same vendor as an installed app
        {"com.example", true},          // family "com.example." holds the installed app
        {"com.examplefoo.tool", false}, // a family is matched with its dot
        {"com.unknown.tool", false},
    };
    // "com.unknown.tool" shares just "com." with the set, so a common first part alone does not
    // make a name count as installed.
    for (const Case &c : cases)
        EXPECT_EQ(isInstalled(QString::fromUtf8(c.id), installed), c.installed) << c.id;
}

TEST(Leftovers, ScanOffersOnlyUninstalledIdentifiersUnselected)
{
    TempHome home;
    EnglishTexts english;
    JunkScanner::setInstalledBundleIDsSource([] { return QSet<QString>{"com.kept.app"}; });
    // Of the seven entries made here three are expected back: com.example.tool, com.empty.tool and
    // com.big.tool. The helper falls under com.kept.app, and the two names with com.apple and the
    // one starting with a dot are left out.
    home.makeFile("Library/Preferences/com.example.tool.plist", 100);
    home.makeFile("Library/Preferences/com.kept.app.helper.plist", 100);
    home.makeFile("Library/Preferences/com.apple.finder.plist", 100);
    home.makeFile("Library/Preferences/group.com.apple.notes.plist", 100);
    home.makeFile("Library/Preferences/.com.hidden.tool.plist", 100);
    home.makeDir("Library/Application Support/com.empty.tool"); // no minimum size
    home.makeFile("Library/Caches/com.big.tool/blob", 50000);

    const QList<FileItem> items = JunkScanner::scanOrphans();
    // Reset before the checks, because a failing ASSERT returns from the test and would leave the
    // replaced source in place for later tests.
    JunkScanner::setInstalledBundleIDsSource(nullptr);

    QHash<QString, ItemKind> kinds;
    for (const FileItem &item : items) {
        // The extra 1 drops the slash after the home's path, which leaves keys such as
        // "Library/Caches/com.big.tool".
        kinds.insert(item.url.mid(home.path().size() + 1), item.kind);
        EXPECT_FALSE(item.selected);
        EXPECT_EQ(item.note.value_or(""), "Suspected leftover — inferred from the name only; not selected by default");
    }
    // The entries are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].url.endsWith("Library/Caches/com.big.tool")); // largest first
    EXPECT_EQ(kinds.value("Library/Caches/com.big.tool"), ItemKind::cache);
    EXPECT_EQ(kinds.value("Library/Preferences/com.example.tool.plist"), ItemKind::preferences);
    EXPECT_EQ(kinds.value("Library/Application Support/com.empty.tool"), ItemKind::appSupport);
}

TEST(Leftovers, ScanFindsWhatTheGeneratedHomePlanted)
{
    TempHome home;
    fixtures::MacHomeOptions options;
    options.files = 3000;
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    QSet<QString> installed;
    for (const QString &id : manifest.installedBundleIDs)
        installed.insert(id.toLower());
    // Captures the set by value, so the source does not depend on a local variable of the test.
    JunkScanner::setInstalledBundleIDsSource([installed] { return installed; });
    DiskAccess access(true);
    QStringList found;
    for (const FileItem &item : JunkScanner::scanOrphans())
        found << item.url;
    JunkScanner::setInstalledBundleIDsSource(nullptr);
    // Lists are compared element by element, and the scan orders by size, so the paths are sorted
    // first; the manifest's list has to be in sorted order too.
    found.sort();
    EXPECT_EQ(found, manifest.leftovers); // vendor siblings and system names stay out
}

TEST(Leftovers, LinuxHomeSearchesItsOwnPlaces)
{
    TempHome home{TempHome::LinuxLayout{}};
    EnglishTexts english;
    DiskAccess access(true);
    JunkScanner::setInstalledBundleIDsSource([] { return QSet<QString>{"org.kept.app"}; });
    home.makeFile(".var/app/org.removed.Tool/data/db", 4000);
    home.makeFile(".var/app/org.kept.App/data/db", 4000);
    home.makeFile(".config/com.removed.editor/settings.ini", 300);
    home.makeFile(".local/share/io.github.gone-app/library.db", 2000);
    home.makeFile(".cache/org.removed.Tool/blob", 1000);
    home.makeFile(".config/autostart/org.removed.Tool.desktop", 100);
    home.makeFile(".config/autostart/org.kept.App.desktop", 100);
    home.makeFile(".local/share/org.freedesktop.portal/state", 100); // the desktop's own
    home.makeFile(".config/google-chrome/Default/Preferences", 100); // no identifier in the name
    home.makeFile("Documents/com.removed.notes/note.txt", 100);      // never searched

    QHash<QString, ItemKind> found;
    for (const FileItem &item : JunkScanner::scanOrphans()) {
        found.insert(item.url.mid(home.path().size() + 1), item.kind);
        EXPECT_FALSE(item.selected) << item.url.toStdString();
    }
    JunkScanner::setInstalledBundleIDsSource(nullptr);

    // org.removed.Tool appears three times with three kinds, so the kind follows from the folder
    // and not from the name. org.kept.App is absent although the installed set spells it in lower
    // case.
    const QHash<QString, ItemKind> expected = {
        {".var/app/org.removed.Tool", ItemKind::container},
        {".config/com.removed.editor", ItemKind::appSupport},
        {".local/share/io.github.gone-app", ItemKind::appSupport},
        {".cache/org.removed.Tool", ItemKind::cache},
        {".config/autostart/org.removed.Tool.desktop", ItemKind::launchItem},
    };
    // Comparing the whole map also catches an extra entry, such as the portal, browser or
    // Documents folder made above.
    EXPECT_EQ(found, expected);
}
