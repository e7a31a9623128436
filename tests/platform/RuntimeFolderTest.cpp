/*
 * Checks how ensureRuntimeFolder settles XDG_RUNTIME_DIR. A value already set is returned as it
 * is; otherwise a private folder is made under the given base, or found again, and the variable is
 * pointed at it. Because a successful call sets the variable, a test must unset it before a second
 * call, or that call would just return the session's value.
 */
#include "platform/system/RuntimeFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The permission bits of the path itself: lstat does not follow a link. A path that cannot be read
// gives 0, which no expected mode here equals.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs each case with XDG_RUNTIME_DIR as the case sets it and puts the
// session's value back afterwards.
class RuntimeFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        // An unset variable and an empty one both read as an empty array, so whether it was set is
        // kept apart.
        m_had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_previous);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // Each test gets a fixture of its own, so the base folder starts out empty.
    QTemporaryDir m_temp;
    bool m_had = false;
    QByteArray m_previous;
};

TEST_F(RuntimeFolderTest, SessionFolderIsKept)
{
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(platform::ensureRuntimeFolder(m_temp.path()), QStringLiteral("/run/user/4242"));
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
}

TEST_F(RuntimeFolderTest, MissingFolderIsMadePrivateAndNamed)
{
    const QString folder = platform::ensureRuntimeFolder(m_temp.path());
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(m_temp.path() + QStringLiteral("/runtime-")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
    // The next launch finds the same folder.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::ensureRuntimeFolder(m_temp.path()), folder);
}

TEST_F(RuntimeFolderTest, WideRightsAreNarrowed)
{
    const QString folder = platform::ensureRuntimeFolder(m_temp.path());
    ASSERT_FALSE(folder.isEmpty());
    // Opens the folder to everyone, 0777; the next call must return the same folder, back at 0700.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::ensureRuntimeFolder(m_temp.path()), folder);
    EXPECT_EQ(modeOf(folder), mode_t(0700));
}

// A link planted where the folder would be is not followed.
TEST_F(RuntimeFolderTest, PlantedLinkIsNotUsed)
{
    // The first call is made to learn the folder's name, which the link then takes over.
    const QString folder = platform::ensureRuntimeFolder(m_temp.path());
    ASSERT_FALSE(folder.isEmpty());
    // The name must be free, as QFile::link does not replace what is there.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = m_temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    qunsetenv("XDG_RUNTIME_DIR");
    // Refusal shows twice: an empty result, and the variable left unset.
    EXPECT_TRUE(platform::ensureRuntimeFolder(m_temp.path()).isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

} // namespace
