/*
 * Checks how the stored text scale is limited, when the brand font offers its rounded face, and
 * when fonts are requested for download. The tests write settings to the shared Defaults and
 * replace BrandFont's face lookup with lambdas, so the results don't depend on the fonts
 * installed.
 */
#include "design/TextScale.h"
#include "design/BrandFont.h"
#include "foundation/Defaults.h"
#include "platform/desktop/FontDownloads.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

TEST(TextScaleTest, ClampsBetweenOneAndOnePointFour)
{
    const struct
    {
        QVariant stored;
        double expected;
    } rows[] = {
        {QVariant(), 1.0},
        {QVariant(0.0), 1.0},
        {QVariant(0.8), 1.0},
        {QVariant(1.25), 1.25},
        {QVariant(1.4), 1.4},
        {QVariant(3), 1.4},
        {QVariant(QStringLiteral("1.2")), 1.0},
    };
    for (const auto &row : rows) {
        // An invalid QVariant stands for a setting that was never stored. The integer 3 is read as
        // a number and limited to 1.4, while the text "1.2" is not converted and gives 1.0.
        if (row.stored.isValid())
            Defaults::shared().setValue(QStringLiteral("textScale"), row.stored);
        else
            Defaults::shared().remove(QStringLiteral("textScale"));
        EXPECT_DOUBLE_EQ(TextScale::current(), row.expected) << row.stored.toString().toStdString();
    }
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    EXPECT_NEAR(TextScale::scaled(10.5), 14.7, 1e-9);
    Defaults::shared().remove(QStringLiteral("textScale"));
}

TEST(BrandFontTest, UsesTheRoundedFaceOnlyWhenBothCutsExist)
{
    BrandFont &font = *BrandFont::shared();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    font.setFaceLookup([](const QString &) { return true; });
    EXPECT_EQ(font.family(QFont::Bold), QStringLiteral("STYuanti-SC-Bold"));
    EXPECT_EQ(font.family(QFont::Medium), QStringLiteral("STYuanti-SC-Regular"));

    // Only the bold cut exists now, and even the bold request gets no family.
    font.setFaceLookup([](const QString &face) { return face.endsWith(QLatin1String("Bold")); });
    EXPECT_TRUE(font.family(QFont::Bold).isEmpty());

    int lookups = 0;
    font.setFaceLookup([&](const QString &) {
        ++lookups;
        return true;
    });
    // In English the family is empty before any face is looked up, which the counter shows.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_TRUE(font.family(QFont::Bold).isEmpty());
    EXPECT_EQ(lookups, 0);
    Defaults::shared().remove(QStringLiteral("language"));
    // The shared font outlives this test, so the lambda holding a reference to the local counter
    // has to be replaced before returning.
    font.setFaceLookup([](const QString &) { return false; });
}

TEST(BrandFontTest, NoDownloadRequestWhenNetworkFeaturesAreOff)
{
    BrandFont &font = *BrandFont::shared();
    font.setFaceLookup([](const QString &) { return false; });
    const int before = platform::fontDownloadRequests();
    Defaults::shared().setValue(QStringLiteral("networkFeatures"), false);
    font.prefetchAppFonts();
    EXPECT_EQ(platform::fontDownloadRequests(), before);
    Defaults::shared().remove(QStringLiteral("networkFeatures"));
    // With the setting absent, network features count as on, so exactly one request is added.
    font.prefetchAppFonts();
    EXPECT_EQ(platform::fontDownloadRequests(), before + 1);
}

} // namespace
