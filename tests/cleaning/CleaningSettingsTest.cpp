// The scheduled clean-up's settings give their default for a missing key and
// for a value of another type, and keep a stored empty list empty.
#include "cleaning/CleaningSettings.h"
#include "support/Printers.h"

#include <functional>
#include <gtest/gtest.h>

TEST(CleaningSettingsTest, ReadersAndTheirDefaults)
{
    // The rows use this reference after useMemoryBackend() has been called, so that call must
    // leave the shared object in place.
    Defaults &d = Defaults::shared();
    const QStringList fiveDefaults = {"userCache", "logs", "crash", "browser", "temp"};
    struct Row
    {
        const char *name;
        // Held as functions so that they run in the row's own turn, not while the table is built.
        std::function<void()> store;
        std::function<void()> expect;
    };
    // A number outside the range of int gives the default 7. Cutting 1LL << 40 down to its low 32
    // bits would give 0 instead.
    const Row rows[] = {
        {"autoCleanDays missing", [] {}, [] { EXPECT_EQ(CleaningSettings::autoCleanDays.get(), 7); }},
        {"autoCleanDays a string", [&] { d.setValue("autoCleanDays", QStringLiteral("30")); },
         [] { EXPECT_EQ(CleaningSettings::autoCleanDays.get(), 7); }},
        {"autoCleanDays a number", [&] { d.setValue("autoCleanDays", 30); },
         [] { EXPECT_EQ(CleaningSettings::autoCleanDays.get(), 30); }},
        {"autoCleanDays beyond an int", [&] { d.setValue("autoCleanDays", QVariant::fromValue<qint64>(1LL << 40)); },
         [] { EXPECT_EQ(CleaningSettings::autoCleanDays.get(), 7); }},
        {"categories stored empty", [] { CleaningSettings::autoCleanCategories.set({}); },
         [] { EXPECT_TRUE(CleaningSettings::autoCleanCategories.get().isEmpty()); }},
        {"categories removed",
         [&] {
             // Stored empty and then removed: a missing key gives the five defaults, unlike a
             // stored empty list.
             CleaningSettings::autoCleanCategories.set({});
             d.remove("autoCleanCategories");
         },
         [&] { EXPECT_EQ(CleaningSettings::autoCleanCategories.get(), fiveDefaults); }},
        {"categories not all strings",
         [&] {
             // One element that is not a string rejects the whole list, so "logs" is not kept
             // alone.
             d.setValue("autoCleanCategories", QVariantList{"logs", 3});
         },
         [&] { EXPECT_EQ(CleaningSettings::autoCleanCategories.get(), fiveDefaults); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Must come before store(), so that the value lands in the backend expect() reads.
        Defaults::useMemoryBackend();
        row.store();
        row.expect();
    }
    Defaults::useMemoryBackend();
}
