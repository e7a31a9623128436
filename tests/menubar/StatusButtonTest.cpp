/*
 * Checks the menu bar picture from its key to its pixels. On a refresh StatusButton asks its
 * source for figures, turns the metric list, the style and the figures into a render key, and
 * draws when that key is new or the refresh is forced; a change of the user defaults draws too.
 * The tests feed it fixed figures, count the drawings, compare image sizes and descriptions, and
 * save some pictures for the eye.
 */
#include "menubar/StatusButton.h"

#include "foundation/Defaults.h"
#include "menubar/StatusButtonArt.h"
#include "monitor/MenuBarSettings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

namespace Art = StatusButtonArt;

// Only the CPU load varies between tests; the other two figures are fixed, which is why the text
// key for all three metrics ends in 3%48%.
MetricFigures sample(double cpu)
{
    MetricFigures f;
    f.cpu = cpu;
    f.gpu = 0.03;
    f.memory = 0.48;
    return f;
}

// Opaque pixels of an image's alpha.
int inked(const QImage &image)
{
    // Pixels at half opacity or less, such as smoothed edges, are not counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

// The picture on a light bar, large enough to judge by eye.
void save(const QImage &image, const QString &name)
{
    QImage shown(image.size() + QSize(16, 16), QImage::Format_ARGB32);
    shown.fill(QColor(236, 236, 236));
    QPainter painter(&shown);
    painter.drawImage(8, 8, Art::tinted(image, QColor(30, 30, 30)));
    painter.end();
    shown.save(QDir(SceneItems::screensDir(QStringLiteral("menubar"))).filePath(name + QStringLiteral(".png")));
}

TEST(StatusButtonTest, RenderKeyByStyle)
{
    TempHome home;
    const QString list = QStringLiteral("cpu,gpu,memory");
    // The ring key ends in a level: 0 below 0.4, 1 from there, 2 from 0.75, with loads clamped and
    // NaN taken as level 0. The text key carries the percentages cut to whole numbers, so 0.129
    // gives 12%, and -- for NaN.
    const struct
    {
        const char *name;
        QString list;
        bool ring;
        double cpu;
        QString key;
    } cases[] = {
        {"ring at 0.39", list, true, 0.39, list + "r0"},
        {"ring at 0.4", list, true, 0.4, list + "r1"},
        {"ring at 0.749", list, true, 0.749, list + "r1"},
        {"ring at 0.75", list, true, 0.75, list + "r2"},
        {"ring above 1 clamps", list, true, 1.3, list + "r2"},
        {"ring below 0 clamps", list, true, -0.5, list + "r0"},
        {"ring on a figure that is not a number", list, true, std::numeric_limits<double>::quiet_NaN(), list + "r0"},
        {"ring without metrics", ",,", true, 0.9, ",,r0"},
        {"text", list, false, 0.129, list + "t12%3%48%"},
        {"text, NaN load", "cpu", false, std::numeric_limits<double>::quiet_NaN(), "cput--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatusButton::renderKey(c.list, c.ring, sample(c.cpu)), c.key) << c.name;
}

TEST(StatusButtonTest, RedrawsOnlyForANewKeyOrAChangeOfSettings)
{
    TempHome home;
    double cpu = 0.2;
    // The source reads cpu by reference, so assigning to it changes what the next refresh sees.
    StatusButton button([&] { return sample(cpu); });
    // Every installation's first refresh draws.
    EXPECT_TRUE(button.refresh(false));
    EXPECT_FALSE(button.refresh(false));
    // A change within the level costs nothing in ring style.
    cpu = 0.3;
    EXPECT_FALSE(button.refresh(false));
    cpu = 0.5;
    // 0.5 is level 1 where 0.2 and 0.3 were level 0, so the key is new.
    EXPECT_TRUE(button.refresh(false));
    EXPECT_EQ(button.drawCount(), 2);

    // Any change of the user defaults redraws, even one the item ignores.
    Defaults::shared().setValue(QStringLiteral("unrelatedKey"), true);
    EXPECT_EQ(button.drawCount(), 3);
    EXPECT_TRUE(button.refresh(true));

    // Reset forgets the last drawing: the figures are the same, yet an unforced refresh draws
    // again.
    button.reset();
    EXPECT_TRUE(button.refresh(false));
}

TEST(StatusButtonTest, PicturesByStyleAndList)
{
    TempHome home;
    StatusButton button([] { return sample(0.129); }, 1);
    const struct
    {
        const char *name;
        QString style;
        QString list;
        QSize size;
        bool described;
    } cases[] = {
        {"no metric: brand mark", "ring", "", QSize(18, 18), false},
        {"commas only: brand mark", "text", ",,,", QSize(18, 18), false},
        {"ring: face", "ring", "cpu,gpu,memory", QSize(18, 22), true},
        // 16 + (6 + 28) × 3 points
        {"text: readout", "text", "cpu,gpu,memory", QSize(118, 22), false},
        // 16 + (6 + 26) + (6 + 44) + (6 + 44)
        {"text: wide columns", "somethingElse", "temperature,network,disk", QSize(148, 22), false},
    };
    for (const auto &c : cases) {
        MenuBarSettings::menuBarStyle.set(c.style);
        MenuBarSettings::menuBarMetrics.set(c.list);
        // Forced, since the two settings above may already have drawn this very key and a plain
        // refresh would then return false.
        ASSERT_TRUE(button.refresh(true)) << c.name;
        EXPECT_EQ(button.image().size(), c.size) << c.name;
        EXPECT_GT(inked(button.image()), 0) << c.name;
        EXPECT_EQ(!button.description().isEmpty(), c.described) << c.name;
    }
    MenuBarSettings::menuBarStyle.set(QStringLiteral("ring"));
    MenuBarSettings::menuBarMetrics.set(QStringLiteral("cpu,battery"));
    button.refresh(true);
    // The sample sets no battery figure, and the description then says AC.
    EXPECT_EQ(button.description(), QStringLiteral("CPU 12%, Battery AC"));
}

TEST(StatusButtonTest, FacesDifferByLevelAndValuesShrinkToTheirColumn)
{
    const QImage faces[] = {Art::face(0, 4), Art::face(1, 4), Art::face(2, 4)};
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
    EXPECT_NE(faces[0], faces[2]);
    // The eyes are cut out of the body: the image is not one solid shape.
    EXPECT_EQ(qAlpha(faces[0].pixel(int(7.1 * 4), int(11.6 * 4))), 0);
    // At scale 4 the point (9, 8) is pixel (36, 32), inside the body.
    EXPECT_GT(qAlpha(faces[0].pixel(int(9 * 4), int(8 * 4))), 200);

    // Values start at 10 points and shrink to fit the column, but not below 7, however long the
    // text.
    EXPECT_EQ(Art::valuePointSize(QStringLiteral("12%"), 28), 10);
    const double shrunk = Art::valuePointSize(QStringLiteral("1,234.56 GB"), 44);
    EXPECT_LT(shrunk, 10);
    EXPECT_GE(shrunk, 7);
    EXPECT_EQ(Art::valuePointSize(QStringLiteral("an extremely long value text"), 28), 7);

    // From here on nothing is checked; the pictures are saved to be looked at.
    for (int level = 0; level < 3; ++level)
        save(Art::face(level, 4), QStringLiteral("face%1").arg(level));
    save(Art::brandMark(4), QStringLiteral("brandMark"));
    MetricFigures f = sample(0.129);
    f.temperature = 52.4;
    f.down = 2'400'000;
    f.diskFree = 1'234'560'000'000;
    QList<Art::Column> columns;
    for (Metric metric : Metric::allCases())
        columns << Art::column(metric, f);
    save(Art::readout(columns, 4), QStringLiteral("readout"));
}

} // namespace
