#include "MascotFixture.h"
#include "design/DesignSettings.h"
#include "mascot/PemmoBrain.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The touch layer over a 200-point body frame in a small window, driven by
// pointer events; the brain runs on the fixture's manual clock.
class TouchViewTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        fresh();
    }
    void fresh()
    {
        harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoFigure"));
        brainPointer = std::make_unique<PemmoBrain>();
        brain().setRandomSeed(5);
        brain().setSenses(&senses);
        brain().setHalfWidth(200);
        brain().setSize(200);
    }
    PemmoBrain &brain() { return *brainPointer; }
    void TearDown() override
    {
        DesignSettings::reducedEffects.set(false);
        MascotFixture::TearDown();
    }
    QQuickItem *load()
    {
        QQuickItem *view =
            harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoTouch"),
                         {{QStringLiteral("brain"), QVariant::fromValue(brainPointer.get())}}, QSize(200, 200));
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        return view;
    }
    // Presses at the centre, moves `distance` points to the right in steps of
    // one point and releases there.
    void pressMoveRelease(int distance)
    {
        QQuickWindow *window = harness.window();
        QPoint at(100, 100);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 1; i <= distance; ++i) {
            at.rx() += 1;
            QTest::mouseMove(window, at, 16);
            if (i == distance)
                wasDragging = brain().dragging();
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at, 16);
    }
    void run(double seconds) { brain().timeline().advance(clock, qint64(seconds * 1000)); }

    ViewHarness harness;
    std::unique_ptr<PemmoBrain> brainPointer;
    bool wasDragging = false;
};

TEST_F(TouchViewTest, ShortPressPokesLongerPressDragsAndSpringsBack)
{
    const struct
    {
        bool reduced;
        int distance;
        bool drags;
    } rows[] = {
        {false, 3, false},
        {false, 12, true},
        // Reduced motion: no drag, and a tap still pokes.
        {true, 12, false},
        {true, 0, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(::testing::Message() << "reduced " << row.reduced << ", moved " << row.distance);
        DesignSettings::reducedEffects.set(row.reduced);
        fresh();
        if (!load())
            return;
        QSignalSpy moods(brainPointer.get(), &PemmoBrain::moodOverrideChanged);
        wasDragging = false;
        pressMoveRelease(row.distance);
        EXPECT_EQ(wasDragging, row.drags);
        EXPECT_FALSE(brain().dragging());
        if (row.drags) {
            run(3);
            EXPECT_NEAR(brain().drag().width(), 0, 1e-6) << "springs back after the release";
        } else {
            // A release within 4 points pokes (the mood answers); a longer
            // travel with drags ignored is neither a drag nor a poke.
            EXPECT_EQ(moods.count() > 0, row.distance < 4);
        }
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

TEST_F(TouchViewTest, HoverRubOverTheHeadRaisesHearts)
{
    if (!load())
        return;
    QQuickWindow *window = harness.window();
    // Quick strokes of 40 points across the head, 0.2 s apart.
    int x = 80;
    for (int leg = 0; leg < 6 && brain().hearts().empty(); ++leg) {
        const int to = leg % 2 == 0 ? 120 : 80;
        for (int k = 1; k <= 4; ++k)
            QTest::mouseMove(window, QPoint(x + (to - x) * k / 4, 70));
        x = to;
        run(0.2);
    }
    EXPECT_FALSE(brain().hearts().empty());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

} // namespace
