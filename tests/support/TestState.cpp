#include "support/TestState.h"

#include "foundation/Defaults.h"

#include <gtest/gtest.h>

namespace {

class ResetListener : public ::testing::EmptyTestEventListener
{
    // Runs before the fixture of the test is constructed.
    void OnTestStart(const ::testing::TestInfo &) override { TestState::reset(); }
};

} // namespace

namespace TestState {

void reset()
{
    Defaults::useMemoryBackend();
}

void resetBeforeEachTest()
{
    reset();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
}

} // namespace TestState
