#pragma once

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoGaze.h"
#include "mascot/PemmoRhythm.h"
#include "mascot/PemmoSenses.h"
#include "support/FakeDesktopSession.h"

#include <gtest/gtest.h>

// Local wall time at `day` (2026-12-14 is a Monday) and `time`.
inline QDateTime localAt(int dayOfMonth, const QTime &time)
{
    return QDateTime(QDate(2026, 12, dayOfMonth), time);
}

// A brain's world for tests: a manual clock, a rhythm of its own over fake
// desktop watchers, and scripted senses.
class MascotFixture : public ::testing::Test
{
protected:
    class Senses : public PemmoSenses
    {
    public:
        bool applicationActive() const override { return active; }
        std::optional<double> systemIdleSeconds() const override { return idle; }
        bool active = true;
        std::optional<double> idle = 0.0;
    };

    void SetUp() override
    {
        Clock::install(&clock);
        PemmoRhythm::setForTesting(&rhythm);
        // The lines are checked in English unless a test says otherwise.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        PemmoRhythm::setForTesting(nullptr);
        Clock::install(nullptr);
    }

    ManualClock clock{localAt(16, QTime(10, 0))};
    FakeFrontmostApplication front;
    FakeSessionResume resume;
    PemmoRhythm rhythm{clock.now(), resume, front};
    Senses senses;
};
