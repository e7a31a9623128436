/*
 * Checks that the summary puts each path under a single outcome, in both languages.
 */
#include "foundation/RemoveResult.h"
#include "foundation/Defaults.h"

#include <gtest/gtest.h>

TEST(RemoveResult, SummaryCountsEachOutcomeOnce)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue("language", QStringLiteral("en"));
    RemoveResult r;
    EXPECT_EQ(r.summary(), QStringLiteral("0 completed"));

    r.removed = {"/a", "/b", "/c", "/gone"};
    r.missing = {"/gone"};
    r.failed = {{"/x", "locked"}, {"/y", "running"}};
    r.skipped = {{"/y", "running"}};
    // Four removed less one missing make 3 completed; /y is both failed and skipped and counts as
    // skipped, leaving 1 failed.
    EXPECT_EQ(r.summary(), QStringLiteral("3 completed · 1 skipped · 1 failed · 1 already gone"));

    Defaults::shared().setValue("language", QStringLiteral("zh"));
    EXPECT_EQ(r.summary(), QStringLiteral("3 项完成 · 跳过 1 项 · 1 项失败 · 1 项已不存在"));
    Defaults::useMemoryBackend();
}
