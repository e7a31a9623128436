#include "platform/loader/LoadableModule.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// A program of the build tree looks for modules beside an installed program's
// folder and in the tree's own modules folder, and nowhere else.
TEST(LoadableModule, FoldersAreTheInstalledOnesAndTheBuildTrees)
{
    const QStringList folders = platform::moduleFolders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_TRUE(folders.at(0).endsWith(QLatin1String("/lib/vesk")));
    EXPECT_TRUE(folders.at(1).endsWith(QLatin1String("/modules")));
    EXPECT_TRUE(QCoreApplication::applicationDirPath().startsWith(folders.at(1).chopped(8)));
}

// A missing module gives no function and says where it was looked for; asking
// again answers the same without a new search.
TEST(LoadableModule, AMissingModuleGivesNoFunctionAndTheReason)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        EXPECT_EQ(platform::moduleFunction("vesk_no_such_module", "anything", &error), nullptr);
        EXPECT_TRUE(error.contains(QLatin1String("libvesk_no_such_module.so"))) << error.toStdString();
        EXPECT_TRUE(error.contains(platform::moduleFolders().constLast())) << error.toStdString();
    }
}
