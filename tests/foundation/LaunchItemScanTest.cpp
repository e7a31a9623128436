// Reading the three launch folders: which files count, what each field falls
// back to, and the Finder-like label order.
#include "foundation/FS.h"
#include "foundation/LaunchItem.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first: section 0 to -2 drops the last path component, so
// "/h/a/b.plist" gives "/h/a". A failed ASSERT leaves this helper but not the calling test, which
// carries on with the failure recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An empty body still makes a valid property list with no keys, which is how the fallbacks are
// exercised.
QByteArray plist(const QByteArray &body)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + body + "</dict></plist>";
}

// The result points into the caller's list, so it is valid only while that list lives unchanged. A
// missing label gives null.
const LaunchItem *byLabel(const QList<LaunchItem> &items, const QString &label)
{
    for (const LaunchItem &item : items)
        if (item.label == label)
            return &item;
    return nullptr;
}

} // namespace

TEST(LaunchItemScan, KeepsPlistAndDisabledFilesOfTheThreeFolders)
{
    TempHome home;
    const QString agents = home.filePath("Library/LaunchAgents/");
    writeFile(agents + "a.plist", plist("<key>Label</key><string>a</string><key>RunAtLoad</key><true/>"));
    writeFile(agents + "b.plist.disabled", plist("<key>Label</key><string>b</string>"));
    writeFile(agents + "c.txt", plist("<key>Label</key><string>c</string>"));
    writeFile(agents + ".hidden.plist", plist("<key>Label</key><string>hidden</string>"));
    writeFile(home.systemPath("/Library/LaunchAgents/s.plist"), "not a property list");
    writeFile(home.systemPath("/Library/LaunchDaemons/d.plist"), plist("<key>Disabled</key><true/>"));

    const QList<LaunchItem> items = LaunchItem::scanAll();
    // The four are a, b, s and d. The .txt file and the dot file are left out although their
    // contents are valid.
    ASSERT_EQ(items.size(), 4);
    const LaunchItem *a = byLabel(items, "a");
    const LaunchItem *b = byLabel(items, "b");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isDisabled);
    EXPECT_TRUE(a->runAtLoad);
    EXPECT_TRUE(b->isDisabled);
    // The url keeps the real file name, ".disabled" included.
    EXPECT_EQ(b->url, FS::userLibrary("LaunchAgents/b.plist.disabled"));
    EXPECT_EQ(a->domain, LaunchItem::Domain::userAgent);
    // An unreadable file is still listed, under its file name.
    const LaunchItem *s = byLabel(items, "s");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->domain, LaunchItem::Domain::systemAgent);
    // The file was written through home.systemPath, yet the url is the plain system path without
    // the temporary home's location.
    EXPECT_EQ(s->url, QStringLiteral("/Library/LaunchAgents/s.plist"));
    const LaunchItem *d = byLabel(items, "d");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->domain, LaunchItem::Domain::daemon);
    EXPECT_TRUE(d->isDisabled); // through its own "Disabled" key
    EXPECT_NE(a->id, LaunchItem::scanAll().first().id);
}

TEST(LaunchItemScan, LabelAndProgramFallBacks)
{
    TempHome home;
    const QString agents = home.filePath("Library/LaunchAgents/");
    // A label falls back to the file name without ".plist" or ".plist.disabled", also when Label
    // is not a string. Program wins over the first of ProgramArguments, and one non-string element
    // makes the whole array unusable, so "mixed" has an empty program.
    const struct
    {
        const char *file;
        QByteArray body;
        const char *label;
        const char *program;
    } cases[] = {
        {"com.example.helper.plist.disabled", "", "com.example.helper", ""},
        {"args.plist", "<key>ProgramArguments</key><array><string>/opt/tool</string><string>-x</string></array>",
         "args", "/opt/tool"},
        {"both.plist",
         "<key>Program</key><string>/usr/bin/p</string><key>ProgramArguments</key><array><string>/q</string></array>",
         "both", "/usr/bin/p"},
        {"mixed.plist", "<key>ProgramArguments</key><array><string>/q</string><integer>1</integer></array>", "mixed",
         ""},
        {"numlabel.plist", "<key>Label</key><integer>3</integer>", "numlabel", ""},
    };
    for (const auto &c : cases)
        writeFile(agents + c.file, plist(c.body));
    // One scan covers all the cases, because their labels differ.
    const QList<LaunchItem> items = LaunchItem::scanAll();
    for (const auto &c : cases) {
        const LaunchItem *item = byLabel(items, c.label);
        ASSERT_TRUE(item) << c.file;
        EXPECT_EQ(item->program, QString::fromUtf8(c.program)) << c.file;
    }
}

TEST(LaunchItemScan, SortsLabelsAsFinderDoes)
{
    TempHome home;
    // Empty bodies make the file names the labels. A plain character comparison would put "Item2"
    // first for its capital and "item10" next to "item1"; the expected order ignores case and
    // compares digits as numbers, so 2 comes before 10.
    for (const char *name : {"item10", "Item2", "item1", "beta"})
        writeFile(home.filePath(QStringLiteral("Library/LaunchAgents/%1.plist").arg(name)), plist(""));
    QStringList labels;
    for (const LaunchItem &item : LaunchItem::scanAll())
        labels.append(item.label);
    EXPECT_EQ(labels, (QStringList{"beta", "item1", "Item2", "item10"}));
}
