// Install records of a Linux home: dpkg's packages, each a record with its
// files from its list, read from a fixture /var/lib/dpkg; the page explains
// that the package manager removes them, and never removes anything itself.
#include "apps/PackagesModel.h"
#include "foundation/Defaults.h"
#include "platform/apps/PackageDatabase.h"
#include "support/FakeAdminShell.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The blank line between paragraphs separates the packages. Two have the status "install ok
// installed"; oldtool is "deinstall ok config-files", so it must not be reported although the
// fixture also gives it a file list.
const QByteArray kStatus = "Package: bash\nStatus: install ok installed\nArchitecture: amd64\nVersion: 5.2.15-2\n\n"
                           "Package: libc6\nStatus: install ok installed\nArchitecture: amd64\nVersion: 2.36-9\n\n"
                           "Package: oldtool\nStatus: deinstall ok config-files\nVersion: 1.0\n";

struct DpkgHome
{
    TempHome home{TempHome::LinuxLayout{}};

    // ASSERT_TRUE can only be used in a function returning void, so the constructor can't hold it
    // itself. A failed open ends this helper alone; the constructor goes on with the next file.
    void file(const QString &logical, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(home.systemPath(logical)).path());
        QFile f(home.systemPath(logical));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    DpkgHome()
    {
        file("/var/lib/dpkg/status", kStatus);
        // The first entry, "/.", stands for the root folder and is expected to be dropped: four
        // lines here give three files in the record.
        file("/var/lib/dpkg/info/bash.list", "/.\n/bin\n/bin/bash\n/usr/share/doc/bash\n");
        file("/var/lib/dpkg/info/bash.md5sums", "0 bin/bash\n");
        // This list's name carries the architecture, while the status paragraph has "libc6" and
        // "amd64" in separate fields. The reader has to match the two to find version 2.36-9, and
        // the record keeps the name "libc6:amd64".
        file("/var/lib/dpkg/info/libc6:amd64.list", "/.\n/lib/x86_64-linux-gnu/libc.so.6\n");
        file("/var/lib/dpkg/info/oldtool.list", "/etc/oldtool.conf\n");
    }
};

} // namespace

TEST(HostPackages, EachInstalledPackageIsARecordWithItsFiles)
{
    // Must exist before the reads below, which pass logical paths and rely on the fixture home to
    // resolve them.
    DpkgHome dpkg;
    const QList<platform::InstalledPackage> packages = platform::readInstalledPackages("/var/lib/dpkg/info");
    struct Case
    {
        const char *name;
        const char *version;
        QStringList files;
    } cases[] = {
        {"bash", "5.2.15-2", {"/bin", "/bin/bash", "/usr/share/doc/bash"}},
        {"libc6:amd64", "2.36-9", {"/lib/x86_64-linux-gnu/libc.so.6"}},
    };
    ASSERT_EQ(packages.size(), std::size(cases)); // the removed package's list is no install
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(packages[i].name, QString::fromLatin1(cases[i].name));
        EXPECT_EQ(packages[i].version, QString::fromLatin1(cases[i].version));
        EXPECT_EQ(packages[i].files, cases[i].files);
        EXPECT_TRUE(packages[i].installed.has_value());
    }
    // Ownership goes by the listed path; a path in none of the lists gives an empty name.
    EXPECT_EQ(platform::packageOwning("/var/lib/dpkg/info", "/bin/bash"), "bash");
    EXPECT_EQ(platform::packageOwning("/var/lib/dpkg/info", "/bin/zsh"), "");
}

TEST(HostPackages, ThePageListsThemAndLeavesRemovalToThePackageManager)
{
    // Settings stay in memory for this test, and the language is fixed because the note and the
    // toast are compared as English text.
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    DpkgHome dpkg;
    FakeAdminShell::Scope shell;
    PackagesModel model;
    model.load();
    // Loading finishes asynchronously, so the rows may be read only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000));

    EXPECT_TRUE(model.hostManaged());
    EXPECT_EQ(model.failureText(), QString());
    EXPECT_TRUE(model.hostNote().contains("package manager"));
    ASSERT_EQ(model.installedRows().size(), 2);
    EXPECT_EQ(model.installedRows().first().toMap().value("name"), "bash");
    EXPECT_TRUE(model.leftoverRows().isEmpty());
    EXPECT_TRUE(model.recordOnlyRows().isEmpty());

    // The spy has to be attached before remove() is called, or it would miss the toast.
    FeedbackSpy toasts(&model, Feedback::Kind::toast);
    model.remove(QStringLiteral("bash"));
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.first().first().value<Toast>().title, QStringLiteral("“bash” is removed by the package manager"));
    // A refusal leaves no trace: no command reached the admin shell, no package is marked as being
    // worked on, and the list file is still there.
    EXPECT_TRUE(shell->lines.isEmpty());
    EXPECT_TRUE(model.working().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dpkg.home.systemPath("/var/lib/dpkg/info/bash.list")));
}
