// The browser extension scan over a fixture home: Chromium profiles and
// version folders, message placeholders, Firefox's add-on list and the Safari
// lines of a fake pluginkit.
#include "apps/BrowserExtensions.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "support/FakeTools.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using BrowserExtensions::Ext;

namespace {

// Leaves the file closed and complete on return, since QFile flushes when it is destroyed. A
// failed ASSERT returns from this helper only; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Cuts the last piece off the path, so /a/b/manifest.json creates /a/b.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// Each test gets a new fixture object and with it a new home and tool folder, so files of one test
// are not seen by the next.
class BrowserExtensionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings stay in memory, away from the user's own. The language is set for each test
        // because localized names depend on it and one test below switches it.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    QString chrome(const QString &relative) const
    {
        return home.filePath(QStringLiteral("Library/Application Support/Google/Chrome/") + relative);
    }

    TempHome home;
    FakeTools tools; // no pluginkit unless a test adds one
};

// One line per record, sorted so that tests can compare without relying on scan order. A record
// without a version keeps the separating space at its end, as in "Google Chrome · Profile 3: Three
// ".
QStringList names(const QList<Ext> &exts)
{
    QStringList list;
    for (const Ext &ext : exts)
        list.append(ext.browser + QStringLiteral(": ") + ext.name + u' ' + ext.version);
    list.sort();
    return list;
}

} // namespace

// Default and numbered profiles are scanned; the guest and system profiles are not. Both version
// folders of abc together give one record, taken from 1.9.0_0, which comes after 1.10.0_0 in text
// order.
TEST_F(BrowserExtensionsTest, ChromiumProfilesVersionsAndNames)
{
    writeFile(chrome("Default/Extensions/abc/1.9.0_0/manifest.json"), json({{"name", "Nine"}, {"version", "1.9"}}));
    writeFile(chrome("Default/Extensions/abc/1.10.0_0/manifest.json"), json({{"name", "Ten"}, {"version", "1.10"}}));
    // Without a name in the manifest, the extension's folder name is shown instead.
    writeFile(chrome("Default/Extensions/noname/1/manifest.json"), json({{"version", "2"}}));
    // Valid JSON, but an array where an object is needed, so the extension is left out.
    writeFile(chrome("Default/Extensions/broken/1/manifest.json"), "[1]");
    // With no version folder there is no manifest to read, and nothing is listed.
    QDir().mkpath(chrome("Default/Extensions/empty"));
    writeFile(chrome("Profile 3/Extensions/p3/1/manifest.json"), json({{"name", "Three"}}));
    writeFile(chrome("Guest Profile/Extensions/g/1/manifest.json"), json({{"name", "Guest"}}));
    writeFile(chrome("System Profile/Extensions/s/1/manifest.json"), json({{"name", "System"}}));
    writeFile(home.filePath("Library/Application Support/Microsoft Edge/Profile 2/Extensions/e/1/manifest.json"),
              json({{"name", "Edgy"}, {"version", "5"}}));

    const QList<Ext> exts = BrowserExtensions::chromiumExtensions();
    // Default adds no profile to the label. The Profile 3 line sorts first because the space after
    // "Google Chrome" comes before the colon.
    EXPECT_EQ(names(exts), (QStringList{"Google Chrome · Profile 3: Three ", "Google Chrome: Nine 1.9",
                                        "Google Chrome: noname 2", "Microsoft Edge · Profile 2: Edgy 5"}));
    for (const Ext &ext : exts) {
        EXPECT_TRUE(ext.removable);
        if (ext.name == QLatin1String("Nine")) {
            // The record points at the extension's folder, not at one version folder, so it covers
            // both versions below it.
            EXPECT_EQ(ext.url, chrome("Default/Extensions/abc"));
            EXPECT_EQ(ext.bundleID, QStringLiteral("com.google.Chrome"));
        }
    }
    // Chrome's records come before Edge's.
    EXPECT_EQ(exts.last().bundleID, QStringLiteral("com.microsoft.edgemac"));
}

// The keys in these files differ from appName in case alone, and each is expected to match, so
// placeholders are compared without regard to case.
TEST_F(BrowserExtensionsTest, MessagePlaceholdersByLocaleAndLanguage)
{
    // The version folder, which is where _locales lives and what localizedName() takes as its
    // root.
    const QString version = chrome("Default/Extensions/m/1");
    writeFile(version + "/_locales/de/messages.json", json({{"AppName", QJsonObject{{"message", "Deutsch"}}}}));
    writeFile(version + "/_locales/en/messages.json", json({{"appName", QJsonObject{{"message", "English"}}}}));
    writeFile(version + "/_locales/zh/messages.json", json({{"appname", QJsonObject{{"message", "中文"}}}}));
    writeFile(version + "/_locales/zh_CN/messages.json", json({{"other", QJsonObject{{"message", "x"}}}}));

    const struct
    {
        const char *language;
        QString name;
        // The default locale a manifest would name; nullopt stands for a manifest without one.
        std::optional<QString> locale;
        QString expected;
    } cases[] = {
        {"en", "__MSG_appName__", QStringLiteral("de"), "Deutsch"},
        {"en", "__MSG_appName__", std::nullopt, "English"},
        {"zh", "__MSG_appName__", QStringLiteral("de"), "中文"}, // zh_CN has no such key, zh has
        {"en", "__MSG_missing__", QStringLiteral("de"), "__MSG_missing__"},
        {"en", "Plain __MSG_x__", QStringLiteral("de"), "Plain __MSG_x__"},
    };
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        // On an English interface the default locale decides, and en is the fallback when none is
        // given. On a Chinese one the zh files come before the default locale de. A key that is
        // not found, or a name that is not a placeholder as a whole, comes back unchanged.
        EXPECT_EQ(BrowserExtensions::localizedName(c.name, version, c.locale), c.expected) << c.name.toStdString();
    }
    // Only the default locale on an English interface: "en" is not consulted.
    QFile::remove(version + "/_locales/de/messages.json");
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // en/messages.json still holds the key, yet the placeholder is returned: a default locale that
    // was named but cannot be read does not open the way to en.
    EXPECT_EQ(BrowserExtensions::localizedName("__MSG_appName__", version, QStringLiteral("de")),
              QStringLiteral("__MSG_appName__"));
}

// An add-on may be removed only if its file really lies inside the profile, so the records below
// try to pass that test by a plain outside path, by dots and by a link.
TEST_F(BrowserExtensionsTest, FirefoxAddonsRemovableOnlyInsideTheirProfile)
{
    const QString profile = home.filePath("Library/Application Support/Firefox/Profiles/abc.default");
    writeFile(profile + "/extensions/inside@x.xpi", "zip");
    // One real file outside the profile, which the outside, dots and linked records all reach. It
    // has to exist, or they would be dropped as missing before the location is judged.
    writeFile(home.filePath("elsewhere/outside.xpi"), "zip");
    QDir().mkpath(profile + "/extensions");
    // The link sits inside the profile and points out of it, so the path text alone looks like an
    // inner one.
    QFile::link(home.filePath("elsewhere"), profile + "/extensions/linked");
    // In the dots record the six steps up lead from extensions through abc.default, Profiles,
    // Firefox, Application Support and Library to the home, and from there to
    // elsewhere/outside.xpi. Its text still begins with the profile's path, so a check by prefix
    // would accept it.
    const QJsonArray addons{
        QJsonObject{{"location", "app-profile"},
                    {"path", profile + "/extensions/inside@x.xpi"},
                    {"defaultLocale", QJsonObject{{"name", "Inside"}}},
                    {"version", "1.0"}},
        QJsonObject{{"location", "app-system-defaults"}, {"path", profile + "/extensions/sys.xpi"}, {"id", "system"}},
        QJsonObject{{"location", "app-profile"}, {"id", "nopath@x"}},
        QJsonObject{{"location", "app-profile"}, {"id", "outside@x"}, {"path", home.filePath("elsewhere/outside.xpi")}},
        QJsonObject{{"location", "app-profile"},
                    {"id", "dots@x"},
                    {"path", profile + "/extensions/../../../../../../elsewhere/outside.xpi"}},
        QJsonObject{
            {"location", "app-profile"}, {"id", "linked@x"}, {"path", profile + "/extensions/linked/outside.xpi"}},
        // Its file removed, the record not yet rewritten by Firefox: not listed.
        QJsonObject{{"location", "app-profile"}, {"id", "gone@x"}, {"path", profile + "/extensions/gone@x.xpi"}},
        QJsonObject{},
    };
    writeFile(profile + "/extensions.json", json({{"addons", addons}}));
    // A second profile with broken JSON must not cost the records of the first.
    writeFile(home.filePath("Library/Application Support/Firefox/Profiles/bad/extensions.json"), "{");

    const QList<Ext> exts = BrowserExtensions::firefoxExtensions();
    // Five of the eight records remain. The one in app-system-defaults, the one whose file is gone
    // and the empty object are left out; a record without any path is still listed.
    ASSERT_EQ(exts.size(), 5);
    QStringList removable, kept;
    for (const Ext &ext : exts) {
        EXPECT_EQ(ext.browser, QStringLiteral("Firefox"));
        EXPECT_EQ(ext.bundleID, QStringLiteral("org.mozilla.firefox"));
        (ext.removable ? removable : kept).append(ext.name);
    }
    EXPECT_EQ(removable, QStringList{"Inside"});
    // Where no default locale gives a name, the id is shown. The order is that of the add-on list.
    EXPECT_EQ(kept, (QStringList{"nopath@x", "outside@x", "dots@x", "linked@x"}));
}

// The three extension points are asked in turn, and an extension found under two of them is listed
// once.
TEST_F(BrowserExtensionsTest, SafariThroughPluginkit)
{
    // The third argument is the extension point, because the calls have the form "-mAvvv -p
    // point". Each call is also logged beside the script for the check at the end.
    // com.apple.Safari.extension matches no branch, so that query prints nothing, which must not
    // disturb the other two.
    tools.add("pluginkit", R"(echo "$@" >> "$(dirname "$0")/calls"
case "$3" in
  com.apple.Safari.web-extension) cat <<'EOF'
+    com.example.blocker(1.2)
	Path = /Applications/Blocker.app/Contents/PlugIns/Blocker Extension.appex
	Display Name = Blocker
	Version = 1.2
+    com.apple.Safari.builtin(1.0)
	Path = /System/Library/Builtin.appex
!    com.example.nameless(3)
	Path = /Applications/Tool.app/Contents/PlugIns/Example Extension.appex
	Version = 3
EOF
  ;;
  com.apple.Safari.content-blocker) cat <<'EOF'
+    com.example.blocker(1.2)
	Path = /Applications/Blocker.app/Contents/PlugIns/Blocker Extension.appex
	Display Name = Blocker again
-    com.apple.inside(1)
	Path = /Applications/Safari.app/Contents/PlugIns/In.appex
EOF
  ;;
esac)");
    const QList<Ext> exts = BrowserExtensions::safariExtensions();
    // The first answer for com.example.blocker wins, so it is not renamed "Blocker again". Both
    // com.apple entries are left out.
    ASSERT_EQ(exts.size(), 2);
    EXPECT_EQ(exts[0].name, QStringLiteral("Blocker"));
    EXPECT_EQ(exts[0].version, QStringLiteral("1.2"));
    // This entry has no display name, so the file name of its path is used without .appex. Its "!"
    // mark does not keep it off the list.
    EXPECT_EQ(exts[1].name, QStringLiteral("Example Extension"));
    EXPECT_EQ(exts[1].url, QStringLiteral("/Applications/Tool.app/Contents/PlugIns/Example Extension.appex"));
    for (const Ext &ext : exts) {
        EXPECT_FALSE(ext.removable);
        EXPECT_EQ(ext.browser, QStringLiteral("Safari"));
    }
    QFile calls(tools.path() + "/calls");
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    // The order is checked as well, since it decides which of two answers for the same extension
    // is kept. The last echo ends in a line break, hence SkipEmptyParts.
    EXPECT_EQ(QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"-mAvvv -p com.apple.Safari.web-extension", "-mAvvv -p com.apple.Safari.extension",
                           "-mAvvv -p com.apple.Safari.content-blocker"}));
}

// Missing browser folders and a missing pluginkit count as nothing installed, not as an error.
TEST_F(BrowserExtensionsTest, NothingInstalledGivesNothing)
{
    EXPECT_TRUE(BrowserExtensions::scan().isEmpty());
}

// The browser's files are read only when they are regular files: a pipe in
// the place of a manifest, a messages file or the add-on list would hold the
// scan (and the page's "Reading…") until a writer came. Here a writer does
// come, so a scan that opened the pipes would list what they carry.
TEST_F(BrowserExtensionsTest, PipesInPlaceOfTheirFilesAreNotRead)
{
    // A regular manifest whose name is a placeholder, so the scan gets as far as the messages
    // file, which is a pipe.
    writeFile(chrome("Default/Extensions/named/1/manifest.json"),
              json({{"name", "__MSG_title__"}, {"default_locale", "en"}}));
    const QString firefoxProfile = home.filePath("Library/Application Support/Firefox/Profiles/p.default");
    // mkfifo creates no parent folders, so they have to exist first.
    QDir().mkpath(firefoxProfile);
    QDir().mkpath(chrome("Default/Extensions/piped/1"));
    QDir().mkpath(chrome("Default/Extensions/named/1/_locales/en"));
    // Each pipe carries content that would show in the result if it were read: an extension Piped,
    // the name "Piped title" and the add-on piped@x.
    const QList<std::pair<QString, QByteArray>> pipes = {
        {chrome("Default/Extensions/piped/1/manifest.json"), json({{"name", "Piped"}})},
        {chrome("Default/Extensions/named/1/_locales/en/messages.json"),
         json({{"title", QJsonObject{{"message", "Piped title"}}}})},
        {firefoxProfile + "/extensions.json",
         json({{"addons", QJsonArray{QJsonObject{{"id", "piped@x"}, {"location", "app-profile"}}}}})},
    };
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const auto &[path, content] : pipes) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        auto writer = std::make_unique<QProcess>();
        // After -c and the script, sh takes the next argument as $0 and the one after as $1, so
        // the path and content need no quoting of their own. Opening a pipe for writing waits for
        // a reader, which is why each writer is a process of its own.
        writer->start("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$0\"", path, QString::fromUtf8(content)});
        ASSERT_TRUE(writer->waitForStarted());
        writers.push_back(std::move(writer));
    }
    // The named extension stays listed under its raw placeholder, with no version after it. The
    // extension with the piped manifest and the Firefox add-on do not appear.
    EXPECT_EQ(names(BrowserExtensions::scan()), QStringList{"Google Chrome: __MSG_title__ "});
    // With no reader the writers are still waiting in their open, so they have to be killed;
    // waitForFinished() alone would sit out its timeout for each.
    for (const std::unique_ptr<QProcess> &writer : writers) {
        writer->kill();
        writer->waitForFinished();
    }
}
