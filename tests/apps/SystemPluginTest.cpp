/*
 * Checks how plug-in bundles are found and judged: the kinds and their folders, the full scan, the
 * reading of a single bundle, and the test for Apple's installer packages. The scan test lays out
 * real folders in a temporary home, records signatures, a scripted pkgutil and a running
 * application, and then calls scanAll() once, so every input must be in place before that call.
 * The other tests call the static functions directly. Expected values cover the order of the
 * result as well as its contents.
 */
#include "apps/SystemPlugin.h"
#include "apps/PluginFixture.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Kind = SystemPlugin::Kind;

// pkgutil that attributes bundles named Core* to one of Apple's packages and
// knows nothing of the rest.
const QByteArray kPkgutil = R"(
[ "$1" = "--file-info" ] || exit 2
case "$2" in
  */Core*) printf 'volume: /\npath: %s\n\npkgid: com.apple.pkg.Core\npkg-version: 1.0\n' "$2" ;;
  *) echo "No receipt for '$2' found at '/'." >&2; exit 1 ;;
esac
)";

// The pointer leads into `plugins`, so the caller must keep that list alive and unchanged while
// using it. The first match wins when names repeat, and an absent name gives nullptr, which the
// scan test uses to prove that a bundle was left out.
const SystemPlugin *named(const QList<SystemPlugin> &plugins, const QString &name)
{
    for (const SystemPlugin &p : plugins) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Keeps the list's order, so comparing the result with a literal list checks the sorting too.
QStringList names(const QList<SystemPlugin> &plugins)
{
    QStringList n;
    for (const SystemPlugin &p : plugins)
        n << p.name;
    return n;
}

} // namespace

TEST(SystemPluginTest, KindsAndFolders)
{
    QStringList raw;
    for (const Kind kind : SystemPlugin::kinds()) {
        raw << SystemPlugin::rawValue(kind);
        // Each raw value must lead back to the kind it came from, so two kinds can't share a
        // string.
        EXPECT_EQ(SystemPlugin::kindFromRawValue(raw.last()), kind);
        for (const SystemPlugin::Folder &folder : SystemPlugin::folders(kind)) {
            // The table is held in lower case. The scan test's Foo.QLGENERATOR must still be
            // found, so a folder entry's case can't decide the match.
            for (const QString &extension : folder.extensions)
                EXPECT_EQ(extension, extension.toLower()) << folder.subPath.toStdString();
        }
    }
    // This is the order of kinds(), not that of a scan. A scan sorts by the string itself:
    // colorPicker, kext, screenSaver, although screenSaver comes before the other two here.
    EXPECT_EQ(raw, QStringList({"audio", "inputMethod", "quickLook", "spotlight", "prefPane", "screenSaver", "internet",
                                "services", "colorPicker", "kext"}));
    EXPECT_EQ(SystemPlugin::folders(Kind::audio).size(), 4);
    EXPECT_EQ(SystemPlugin::folders(Kind::inputMethod).first().extensions,
              QSet<QString>({"app", "bundle", "component", "inputplugin"}));
    // Raw values are matched with their case: "audio" is a kind, "Audio" is none.
    EXPECT_FALSE(SystemPlugin::kindFromRawValue("Audio"));
}

// One fixture tree covering the scan's rules: accepted extensions, the two
// Library folders, Apple's bundles, services, identity and ownership, the
// running input method, and the order of the result.
TEST(SystemPluginTest, ScanFindsThirdPartyBundlesAndFlagsThem)
{
    // The fixture keeps a reference to `home`, so `home` is declared first and destroyed last.
    TempHome home;
    PluginFixture fx(home);
    FakeTools tools;
    tools.add("pkgutil", kPkgutil);
    FakeRunningApps running;

    // No team is given, so this application carries no signature result. It can own Synth only
    // through the identifiers, com.maker.synthstudio and com.maker.synth, which share com.maker.
    fx.app("Synth Studio", "com.maker.synthstudio");
    fx.app("Typist", "net.typist.app", "TEAM1");

    const QString picker = fx.system("ColorPickers/Picker.colorpicker", {{"CFBundleIdentifier", "com.gone.picker"}});
    const QString driver = fx.system("Extensions/Driver.kext", {{"CFBundleIdentifier", "com.gone.driver"}});
    fx.user("Extensions/UserDriver.kext", {{"CFBundleIdentifier", "com.gone.userdriver"}});
    const QString synth = fx.user("Audio/Plug-Ins/Components/Synth.component",
                                  {{"CFBundleIdentifier", "com.maker.synth"}, {"CFBundleShortVersionString", "2.0"}});
    // Valid but without a team: Synth doesn't count as unsigned, and its owner still has to come
    // from the identifier.
    fx.sign(synth, true);
    // Made as a folder with a payload like the other bundles, so the extension is what keeps it
    // out of the result.
    fx.user("QuickLook/notes.txt");
    const QString upper = fx.system("QuickLook/Foo.QLGENERATOR");
    const QString apple = fx.system("Spotlight/Mail.mdimporter", {{"CFBundleIdentifier", "com.other.mail"}});
    fx.sign(apple, true, true);
    fx.system("Internet Plug-Ins/CoreMedia.plugin", {{"CFBundleIdentifier", "org.unsigned.core"}});
    // Has an identifier that nothing owns and no signature, just like Picker, yet a service is
    // expected to be flagged neither as an orphan nor as unsigned.
    const QString workflow = fx.user("Services/Convert.workflow", {{"CFBundleIdentifier", "com.gone.convert"}});
    const QString saver = fx.system("Screen Savers/Waves.saver");
    // Waves has no Info.plist, so its team is its whole identity. That is enough to make it an
    // orphan, while Foo, with neither identifier nor team, is not one.
    fx.sign(saver, true, false, "GONE1");
    const QString typing = fx.user("Input Methods/Typist Input.app", {{"CFBundleIdentifier", "org.elsewhere.input"},
                                                                      {"CFBundleDisplayName", "Typist Input"}});
    // The identifier org.elsewhere.input has nothing in common with net.typist.app, so the shared
    // TEAM1 must provide the owner.
    fx.sign(typing, true, false, "TEAM1");
    // The running path ends in a slash and the scanned one does not; the input method must be
    // reported as in use all the same.
    running.add("org.elsewhere.input", "Typist Input", typing + "/");
    const QString hidden = fx.system("ColorPickers/.Hidden.colorpicker", {{"CFBundleIdentifier", "com.gone.hidden"}});

    const QList<SystemPlugin> found = SystemPlugin::scanAll();

    // Orphans first, then by kind's case name, then by name.
    EXPECT_EQ(names(found), QStringList({"Picker", "Driver", "Waves", "Synth", "Typist Input", "Foo", "Convert"}));

    struct Expect
    {
        const char *name;
        QString url;
        Kind kind;
        bool system, orphan, isUnsigned, inUse;
        std::optional<QString> owner;
    };
    const QList<Expect> expected = {
        {"Picker", picker, Kind::colorPicker, true, true, true, false, std::nullopt},
        {"Driver", driver, Kind::kext, true, true, true, false, std::nullopt},
        {"Waves", saver, Kind::screenSaver, true, true, false, false, std::nullopt},      // a team, nothing owns it
        {"Synth", synth, Kind::audio, false, false, false, false, "Synth Studio"},        // same vendor
        {"Typist Input", typing, Kind::inputMethod, false, false, false, true, "Typist"}, // same team
        {"Foo", upper, Kind::quickLook, true, false, true, false, std::nullopt},          // no identity: no orphan
        {"Convert", workflow, Kind::services, false, false, false, false, std::nullopt},
    };
    for (const Expect &e : expected) {
        const SystemPlugin *p = named(found, e.name);
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->url, e.url) << e.name;
        EXPECT_EQ(p->kind, e.kind) << e.name;
        EXPECT_EQ(p->system, e.system) << e.name;
        EXPECT_EQ(p->orphan, e.orphan) << e.name;
        EXPECT_EQ(p->isUnsigned, e.isUnsigned) << e.name;
        EXPECT_EQ(p->inUse, e.inUse) << e.name;
        EXPECT_EQ(p->owner, e.owner) << e.name;
        // The payload alone has 4096 bytes, and an Info.plist adds to that where there is one, so
        // this is a lower bound.
        EXPECT_GE(p->size, 4096) << e.name;
        EXPECT_TRUE(p->modified) << e.name;
    }
    EXPECT_EQ(named(found, "Synth")->version, "2.0");
    EXPECT_EQ(named(found, "Synth")->bundleID, QStringLiteral("com.maker.synth"));
    // A missing identifier stays an empty optional, whereas a missing version becomes an empty
    // string.
    EXPECT_FALSE(named(found, "Foo")->bundleID);
    EXPECT_EQ(named(found, "Foo")->version, "");
    // Never listed: the user's kernel extensions, text files, Apple-signed
    // bundles, files of Apple's packages, hidden entries.
    for (const char *absent : {"UserDriver", "notes", "Mail", "CoreMedia", ".Hidden", "Hidden"})
        EXPECT_EQ(named(found, absent), nullptr) << absent;
    Q_UNUSED(hidden);
}

// Works through the Info.plist keys one case at a time. The display name comes before
// CFBundleName, and the short version before CFBundleVersion, so 1.2 wins over 77. A display name
// that is present but empty ends the search and gives the file name without its extension.
TEST(SystemPluginTest, DescribeReadsNameAndVersionInOrder)
{
    TempHome home;
    const AppOwnerIndex index;
    struct Case
    {
        PluginFixture::Info info;
        QString name;
        QString version;
    };
    const QList<Case> cases = {
        {{{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Named"}}, "Shown", ""},
        {{{"CFBundleDisplayName", ""}, {"CFBundleName", "Named"}}, "Bundle", ""}, // empty display name: file name
        {{{"CFBundleName", "Named"}, {"CFBundleVersion", "77"}}, "Named", "77"},
        {{{"CFBundleShortVersionString", "1.2"}, {"CFBundleVersion", "77"}}, "Bundle", "1.2"},
        {{}, "Bundle", ""}, // no Info.plist at all
    };
    for (const Case &c : cases) {
        const QString path = home.filePath("case/Bundle.plugin");
        // Every case uses the same path, and make() writes no Info.plist for an empty `info`.
        // Without this removal the last case would read the plist of the one before it and report
        // version 1.2.
        QDir(path).removeRecursively();
        PluginFixture::make(path, c.info, 0);
        const std::optional<SystemPlugin> plugin = SystemPlugin::describe(path, Kind::internet, false, index, {});
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->name, c.name);
        EXPECT_EQ(plugin->version, c.version);
        // None of the cases has an identifier or a team, so the empty owner index must not turn
        // them into orphans.
        EXPECT_FALSE(plugin->orphan);
        EXPECT_TRUE(plugin->isUnsigned); // no signature can be read here
    }
}

TEST(SystemPluginTest, ApplePackageCheck)
{
    TempHome home;
    {
        FakeTools tools;
        tools.add("pkgutil", kPkgutil);
        // These paths don't exist on disk; the verdict rests on what pkgutil answers for them.
        EXPECT_TRUE(SystemPlugin::isFromApplePackage("/Library/QuickLook/Core.qlgenerator"));
        EXPECT_FALSE(SystemPlugin::isFromApplePackage("/Library/QuickLook/Other.qlgenerator"));
        // Another vendor's package, and a line that does not begin the answer.
        tools.add("pkgutil", "printf 'pkgid: com.vendor.x\\n  pkgid: com.apple.y\\n'\n");
        // The script prints com.vendor.x at the start of a line and com.apple.y after two spaces.
        // The second must not count, so matching the text anywhere in the output would fail here.
        EXPECT_FALSE(SystemPlugin::isFromApplePackage("/Library/QuickLook/Other.qlgenerator"));
        // A failed run says no, whatever it printed.
        tools.add("pkgutil", "echo 'pkgid: com.apple.z'; exit 1\n");
        EXPECT_FALSE(SystemPlugin::isFromApplePackage("/Library/QuickLook/Other.qlgenerator"));
    }
    {
        FakeTools none; // no pkgutil on this host
        EXPECT_FALSE(SystemPlugin::isFromApplePackage("/Library/QuickLook/Core.qlgenerator"));
    }
}
