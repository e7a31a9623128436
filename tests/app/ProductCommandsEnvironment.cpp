#include "app/ProductCommands.h"
#include "app/ProductServices.h"
#include "foundation/CommandRegistry.h"

#include <gtest/gtest.h>

// The program's commands, registered once before the tests run, as the
// application registers them at start. Part of every test program that
// reaches the application (shortcuts, outside requests, the quick search).
namespace {

class ProductCommandsEnvironment : public ::testing::Environment
{
    void SetUp() override
    {
        static ProductServices services;
        registerProductCommands(CommandRegistry::shared(), services);
    }
};

[[maybe_unused]] ::testing::Environment *const productCommands =
    ::testing::AddGlobalTestEnvironment(new ProductCommandsEnvironment);

} // namespace
