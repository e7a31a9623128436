/*
 * Checks how an autostart entry is switched off and on through its Hidden key. withHidden() works
 * from text to text and is tested with a table. setHidden() reads an entry and writes the changed
 * text to the path that userCopy() gives in the user's folder. The second test is one sequence on
 * the same files, so its steps can't be reordered: each starts from the copy or link that the one
 * before left.
 */
#include "platform/apps/AutostartSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include <gtest/gtest.h>

namespace AutostartSwitch = platform::AutostartSwitch;

namespace {

// A file that can't be opened reads as empty, so a copy that was never written fails the
// comparison with its expected text.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// Only the main group's keys change; everything else of the entry stays.
TEST(AutostartSwitch, HiddenKeyOfTheMainGroup)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        bool hidden;
        QByteArray after;
    } cases[] = {
        {"added after the group line", "[Desktop Entry]\nName=Tray\nExec=tray\n", true,
         "[Desktop Entry]\nHidden=true\nName=Tray\nExec=tray\n"},
        {"replaced where it is", "# comment\n[Desktop Entry]\nName=Tray\nHidden=true\n", false,
         "# comment\n[Desktop Entry]\nName=Tray\nHidden=false\n"},
        {"a repeated key dropped", "[Desktop Entry]\nHidden=false\nHidden=false\n", true,
         "[Desktop Entry]\nHidden=true\n"},
        {"GNOME's own switch agrees", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false,
         "[Desktop Entry]\nHidden=false\nX-GNOME-Autostart-enabled=true\n"},
        {"other groups untouched", "[Desktop Entry]\nName=A\n[Desktop Action x]\nHidden=true\n", false,
         "[Desktop Entry]\nHidden=false\nName=A\n[Desktop Action x]\nHidden=true\n"},
        {"no main group yet", "Name=A", true, "[Desktop Entry]\nHidden=true\nName=A\n"},
    };
    // The texts are compared byte for byte. In the last row "Name=A" has no line end and comes
    // back with the group line and the key above it and a line end added.
    for (const Case &c : cases)
        EXPECT_EQ(AutostartSwitch::withHidden(c.before, c.hidden), c.after) << c.name;
}

// The system's entry is hidden by a copy in the user's folder and never
// edited; a link in the user's folder is replaced, not written through.
TEST(AutostartSwitch, WritesTheUsersOwnCopy)
{
    QTemporaryDir root;
    const QString system = root.filePath("etc/xdg/autostart/updates.desktop");
    const QString user = root.filePath("home/.config/autostart");
    const QByteArray systemText = "[Desktop Entry]\nName=Updates\nExec=upd\n";
    write(system, systemText);

    EXPECT_TRUE(AutostartSwitch::setHidden(system, user, true).ok());
    const QString copy = AutostartSwitch::userCopy(system, user);
    EXPECT_EQ(copy, user + "/updates.desktop");
    EXPECT_EQ(readAll(copy), "[Desktop Entry]\nHidden=true\nName=Updates\nExec=upd\n");
    EXPECT_EQ(readAll(system), systemText);

    // Switched on again: the user's copy says so, the system's entry stays.
    EXPECT_TRUE(AutostartSwitch::setHidden(system, user, false).ok());
    EXPECT_EQ(readAll(copy), "[Desktop Entry]\nHidden=false\nName=Updates\nExec=upd\n");
    EXPECT_EQ(readAll(system), systemText);
    // Listed with hidden files, so a temporary file left beside the copy would show up here.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList{"updates.desktop"});

    // QFile::link() fails when the name is taken, so the copy has to go first.
    ASSERT_TRUE(QFile::remove(copy));
    // The user's name now points to the system's entry. Writing through it would change that
    // entry, which the check of its text below would show.
    ASSERT_TRUE(QFile::link(system, copy));
    EXPECT_TRUE(AutostartSwitch::setHidden(system, user, true).ok());
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(readAll(system), systemText);
    EXPECT_TRUE(readAll(copy).contains("Hidden=true"));

    // A source entry that doesn't exist comes back as an error code and not as a new, empty copy.
    EXPECT_EQ(AutostartSwitch::setHidden(root.filePath("missing.desktop"), user, true).code, ENOENT);
}
