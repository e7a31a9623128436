// The file managers' menu entries: written to a temporary home, read back as
// argument vectors, run as the file manager would, and removed completely.
#include "platform/desktop/FileManagerMenus.h"
#include "support/Printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace platform::FileManagerMenus;

// Tag, title, submenu; an empty submenu puts the entry at the top level. The titles are a test as
// well: one holds a slash, which no file name can, though a Nautilus script is named after its
// title.
const QList<Entry> entries = {
    {1, QStringLiteral("Text File .txt"), QStringLiteral("New File")},
    {20, QStringLiteral("Copy Path"), QString()},
    {26, QStringLiteral("Show / Hide Hidden Files"), QStringLiteral("Pemmo")},
};

// Paths relative to the root, folders included. Hidden is needed as .local and .config start with
// a dot, and sorting because the iterator promises no order.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(root.size() + 1));
    files.sort();
    return files;
}

bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileManagerMenusTest : public ::testing::Test
{
protected:
    // Declared first, since the members below take their paths from it. Each test gets a new one.
    QTemporaryDir home;
    Places places{home.filePath(QStringLiteral(".local/share")), home.filePath(QStringLiteral(".config"))};
    // A program path that needs quoting.
    QString program = home.filePath(QStringLiteral("Pemmo \"Apps\" $x/vesk-finder"));
};

TEST_F(FileManagerMenusTest, EveryEntryIsAnArgumentVector)
{
    ASSERT_TRUE(install(places, program, entries));
    const QList<WrittenEntry> written = read(places);
    ASSERT_EQ(written.size(), 4 * entries.size());
    // Nautilus entries are shell scripts, so folder and selection are shell variables there; the
    // others use the field codes of their file managers. By convention "--" ends the options, so
    // that a file called -x is still taken as a file.
    const struct
    {
        Manager manager;
        QStringList tail; // after "--tag N"
    } cases[] = {
        {Manager::nautilus, {"--folder", "$NAUTILUS_SCRIPT_CURRENT_URI", "--", "$@"}},
        {Manager::nemo, {"--folder", "%P", "--", "%F"}},
        {Manager::dolphin, {"--", "%F"}},
        {Manager::thunar, {"--", "%F"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.manager));
        QStringList titles;
        for (const WrittenEntry &entry : written) {
            if (entry.manager != c.manager)
                continue;
            titles.append(entry.title);
            ASSERT_GE(entry.arguments.size(), 4) << entry.file.toStdString();
            const QString tag = entry.arguments[3];
            EXPECT_EQ(entry.arguments, (QStringList{program, "run", "--tag", tag} + c.tail));
            // No argument holds the selection inside text of its own.
            for (const QString &argument : entry.arguments.mid(1))
                EXPECT_TRUE(argument == c.tail.last() || !argument.contains(c.tail.last())) << argument.toStdString();
        }
        EXPECT_EQ(titles.size(), entries.size());
    }
    EXPECT_TRUE(isInstalled(places, program, entries));
    // Entries that name another program do not count as installed, so a moved program is noticed.
    EXPECT_FALSE(isInstalled(places, program + QStringLiteral("-other"), entries));
    // The submenus where the file manager has them.
    for (const WrittenEntry &entry : written) {
        if (entry.manager != Manager::nemo && entry.title == QLatin1String("Copy Path")) {
            EXPECT_TRUE(entry.submenu.isEmpty());
        }
        if (entry.manager == Manager::dolphin && entry.title.startsWith(QLatin1String("Show"))) {
            EXPECT_EQ(entry.submenu, QStringLiteral("Pemmo"));
        }
    }
}

// The Nautilus script run as Nautilus runs it: awkward names arrive as they
// are, one argument each.
TEST_F(FileManagerMenusTest, ScriptHandsTheSelectionOverAsArguments)
{
    QDir().mkpath(QFileInfo(program).path());
    // The program here is a script that prints each argument on a line of its own, which makes the
    // boundaries visible.
    ASSERT_TRUE(writeText(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"));
    // A newly written file is not executable, and the menu script has to start it.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(install(places, program, entries));
    const QString script = places.dataHome + QStringLiteral("/nautilus/scripts/Copy Path");
    EXPECT_TRUE(QFileInfo(script).isExecutable());

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NAUTILUS_SCRIPT_CURRENT_URI"), QStringLiteral("file:///tmp/R%26D"));
    run.setProcessEnvironment(env);
    // These names would not survive a second reading by a shell: it would split at the blank, run
    // the command or stumble over the open quote.
    const QStringList names = {"a b.txt", "$(touch x)", "q\"uote", "项目 #1"};
    run.start(script, names);
    ASSERT_TRUE(run.waitForFinished(60000));
    // The folder stays a percent-encoded URL. Skipping empty parts drops the piece after the last
    // newline.
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"run", "--tag", "20", "--folder", "file:///tmp/R%26D", "--"} + names));
}

TEST_F(FileManagerMenusTest, SwitchingOffRemovesEverythingWrittenAndKeepsTheUsersOwn)
{
    const QString list = places.configHome + QStringLiteral("/Thunar/uca.xml");
    const QByteArray userAction = "<action><name>Mine</name><unique-id>1-2</unique-id>"
                                  "<command>foo %f</command></action>";
    // The list is laid out anew; the user's action keeps every element.
    const auto keepsUserAction = [&] {
        const QByteArray text = readText(list);
        // Counting "<action>" with its closing bracket leaves out the enclosing "<actions>".
        return text.contains("<name>Mine</name>") && text.contains("<unique-id>1-2</unique-id>")
               && text.contains("<command>foo %f</command>") && text.count("<action>") == 1;
    };
    ASSERT_TRUE(
        writeText(list, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + userAction + "\n</actions>\n"));
    ASSERT_TRUE(writeText(places.dataHome + QStringLiteral("/nautilus/scripts/mine.sh"), "#!/bin/sh\n"));
    // Taken after the user's own files are in place, so that they count as there before.
    const QStringList before = filesBelow(home.path());

    ASSERT_TRUE(install(places, program, entries));
    ASSERT_TRUE(install(places, program, entries)); // written again, not twice
    EXPECT_EQ(read(places).size(), 4 * entries.size());
    EXPECT_TRUE(readText(list).contains("<name>Mine</name>"));
    // The user's one and the 3 installed: 4, also after the second install.
    EXPECT_EQ(readText(list).count("<action>"), 1 + entries.size());

    ASSERT_TRUE(remove(places));
    EXPECT_TRUE(read(places).isEmpty());
    EXPECT_TRUE(keepsUserAction());
    EXPECT_FALSE(readText(list).contains("vesk-finder"));
    // Only the folders the file managers' own files need are left.
    QStringList left = filesBelow(home.path());
    // Leaves just what is new since the snapshot. The Nautilus and Thunar folders were there
    // already because of the user's files, so they do not show up.
    left.removeIf([&](const QString &path) { return before.contains(path); });
    EXPECT_EQ(left, (QStringList{".local/share/kio", ".local/share/kio/servicemenus", ".local/share/nemo",
                                 ".local/share/nemo/actions"}));
}

TEST_F(FileManagerMenusTest, AThunarListThatCannotBeReadIsLeftAlone)
{
    const QString list = places.configHome + QStringLiteral("/Thunar/uca.xml");
    // Cut off in the middle, so it does not parse. Both calls must report failure and leave every
    // byte, as writing the list anew would lose the user's actions.
    const QByteArray garbage = "<actions><action><name>half";
    ASSERT_TRUE(writeText(list, garbage));
    EXPECT_FALSE(install(places, program, entries));
    EXPECT_FALSE(remove(places));
    EXPECT_EQ(readText(list), garbage);
}

TEST(FileManagerMenusArguments, FolderArgument)
{
    // A trailing slash goes, except for / itself. In a file URL %26 becomes & and %20 a blank, and
    // the bytes of %E9%A1%B9 are read as UTF-8. What is not an absolute local folder, such as
    // another scheme or a URL with a host, gives no value.
    const struct
    {
        QString argument;
        std::optional<QString> folder;
    } cases[] = {
        {"/a/b/", "/a/b"},
        {"/", "/"},
        {"file:///tmp/R%26D%20x", "/tmp/R&D x"},
        {"file:///%E9%A1%B9%E7%9B%AE", "/项目"},
        {"", std::nullopt},
        {"trash:///", std::nullopt},
        {"file://host/share", std::nullopt},
        {"relative/dir", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        EXPECT_EQ(folderArgument(c.argument), c.folder);
    }
}

TEST(FileManagerMenusArguments, QuotedArgumentsSplitBack)
{
    const QStringList awkward = {"plain", "a b", "$HOME", "q\"uote", "back\\slash", "`cmd`", "项目 #1", ""};
    for (const QString &argument : awkward) {
        SCOPED_TRACE(argument.toStdString());
        // The added word shows where the argument ends; for the empty string the quoting has to
        // leave something that still splits off as an argument.
        EXPECT_EQ(splitArguments(quoted(argument) + QStringLiteral(" next")), (QStringList{argument, "next"}));
    }
}

} // namespace
