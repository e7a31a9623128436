#include "foundation/ItemOwnerTable.h"
#include "foundation/ItemOwners.h"

#include <gtest/gtest.h>

// The owner table the foundation tests ask through ownerBundleIDs and
// appDisplayName. The product's table belongs to the cleaning module, which
// these tests do not link; this one holds the rows of it they rely on (Google
// Chrome's folders and its shown name), installed once before the tests run.
namespace {

class OwnerTableEnvironment : public ::testing::Environment
{
    void SetUp() override
    {
        const QStringList chrome{QStringLiteral("com.google.Chrome")};
        ItemOwnerTable table;
        table.folders = {
            {QStringLiteral("Caches/Google/Chrome"), chrome},
            {QStringLiteral("Caches/com.google.Chrome"), chrome},
            {QStringLiteral("Application Support/Google/Chrome"), chrome},
        };
        table.names.insert(QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"));
        installItemOwnerTable(table);
    }
};

[[maybe_unused]] ::testing::Environment *const ownerTable =
    ::testing::AddGlobalTestEnvironment(new OwnerTableEnvironment);

} // namespace
