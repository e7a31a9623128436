#include "cleaning/OwnerTables.h"

#include <gtest/gtest.h>

// Which applications own which folders, installed once before the tests run,
// as the application installs it at start. Part of every test program whose
// tests scan or delete through the cleaning module.
namespace {

class OwnerTablesEnvironment : public ::testing::Environment
{
    void SetUp() override { OwnerTables::install(); }
};

[[maybe_unused]] ::testing::Environment *const ownerTables =
    ::testing::AddGlobalTestEnvironment(new OwnerTablesEnvironment);

} // namespace
