/*
 * Checks how paths that could not be read are collected, compared and put into words. The tests
 * fill coverage values through markUnreadable, then look at the path list, the reason kept for
 * each path and the cancelled flag. The wording depends on the "language" preference, which is
 * shared by the whole process, so a test that relies on it sets it first and removes it at the
 * end.
 */
#include "foundation/ScanCoverage.h"
#include "foundation/Defaults.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(ScanCoverage, MarkUnreadableKeepsOneEntryAndTheLaterReason)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    ScanCoverage c;
    EXPECT_TRUE(c.isEmpty());

    // The trailing slash of "/a/c/" is dropped before the path is listed or used as a key. It has
    // no entry in the reason map, so it gets the general text in the current language.
    c.markUnreadable({QStringLiteral("/a/b"), QStringLiteral("/a/c/")},
                     {{QStringLiteral("/a/b"), QStringLiteral("first")}});
    // Marking "/a/b" again adds no second entry and keeps its place in the list; only the reason
    // changes, from "first" to "second".
    c.markUnreadable({QStringLiteral("/a/b")}, {{QStringLiteral("/a/b"), QStringLiteral("second")}}, true);

    EXPECT_EQ(c.unchecked, (QStringList{QStringLiteral("/a/b"), QStringLiteral("/a/c")}));
    EXPECT_EQ(c.reasons.value(QStringLiteral("/a/b")), QStringLiteral("second"));
    EXPECT_EQ(c.reasons.value(QStringLiteral("/a/c")),
              QStringLiteral("Could not read. Check permissions, file locks or disk connection, then retry."));
    EXPECT_TRUE(c.cancelled);

    // cancelled is or-ed, never cleared.
    c.markUnreadable(QStringList{}, {}, false);
    EXPECT_TRUE(c.cancelled);

    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    ScanCoverage zh;
    zh.markUnreadable(QStringLiteral("/x"));
    EXPECT_EQ(zh.reasons.value(QStringLiteral("/x")),
              QStringLiteral("无法读取，请检查权限、文件锁定或磁盘连接后重试。"));
    Defaults::shared().remove(QStringLiteral("language"));
}

TEST(ScanCoverage, EqualityAndHashCoverAllFields)
{
    ScanCoverage a;
    a.markUnreadable(QStringLiteral("/p"), QStringLiteral("r"));
    ScanCoverage b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.cancelled = true;
    EXPECT_NE(a, b);
    // Copied afresh so that the reason is the only difference below; the flag set above would make
    // the values unequal by itself.
    b = a;
    b.reasons[QStringLiteral("/p")] = QStringLiteral("other");
    EXPECT_NE(a, b);
}

// A reason stored in one language is shown in the language of the moment;
// a text of the system's own is shown as it was stored.
TEST(ScanCoverage, StoredReasonsAreShownInTheLanguageOfTheMoment)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    ScanCoverage coverage;
    coverage.markUnreadable(QStringLiteral("/a"));
    coverage.markUnreadable(QStringLiteral("/b"), ScanCoverage::readErrorReason(EACCES));
    coverage.markUnreadable(QStringLiteral("/c"), QStringLiteral("Input/output error"));
    struct Case
    {
        const char *lang;
        const char *path;
        QString shown;
    } cases[] = {
        {"zh", "/a", QStringLiteral("无法读取，请检查权限、文件锁定或磁盘连接后重试。")},
        {"zh", "/b", QStringLiteral("没有读取权限")},
        {"zh", "/c", QStringLiteral("Input/output error")},
        {"en", "/a", QStringLiteral("Could not read. Check permissions, file locks or disk connection, then retry.")},
        {"en", "/b", QStringLiteral("Permission denied")},
    };
    // The reasons were stored under "en" and are not stored again, so shownReason has to translate
    // from the stored text alone.
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        EXPECT_EQ(ScanCoverage::shownReason(coverage.reasons.value(QString::fromLatin1(c.path))), c.shown)
            << c.lang << " " << c.path;
    }
    Defaults::shared().remove(QStringLiteral("language"));
}
