// The Overview's tiles and orb as they lay out their lines.
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "overview/DashboardModel.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

// An attention tile's finding too long for its line takes two lines of about
// even length, never its last character or word alone on the second, at each
// text size and tile width, in both languages; one that fits stays on one,
// and one is cut only where the tile's whole width would take three lines.
TEST(HomeTileTest, AFindingOnTwoLinesSplitsThemEvenly)
{
    TempHome home;
    const char *findings[] = {"部分系统防护状态读不出来", "Some protections couldn't be read",
                              "3 categories for you to pick from", "2 项系统防护没有开启"};
    for (const double scale : {1.0, 1.15, 1.3, 1.4}) {
        Defaults::shared().setValue(QStringLiteral("textScale"), scale);
        ViewHarness harness;
        QQuickItem *tile = harness.load(
            QStringLiteral("Vesk.Overview"), QStringLiteral("HomeTile"),
            {{QStringLiteral("symbol"), QStringLiteral("checkmark.shield")}, {QStringLiteral("sentence"), true}},
            QSize(320, 100));
        ASSERT_NE(tile, nullptr) << harness.errors().toStdString();
        for (const char *finding : findings) {
            const QString text = QString::fromUtf8(finding);
            tile->setProperty("value", text);
            for (int width = 200; width <= 320; width += 5) {
                SCOPED_TRACE(testing::Message() << scale << " " << finding << " " << width);
                harness.window()->setWidth(width);
                SceneItems::settle();
                const QQuickItem *line = SceneItems::find(tile, [&text](const QQuickItem &item) {
                    return item.inherits("QQuickText") && item.property("text").toString() == text;
                });
                ASSERT_NE(line, nullptr);
                const bool cut = line->property("truncated").toBool();
                EXPECT_EQ(cut, SceneItems::lineLengths(*line, line->parentItem()->width()).size() > 2);
                const QList<int> lengths = SceneItems::lineLengths(*line, line->width());
                if (!cut && lengths.size() == 2)
                    EXPECT_GE(lengths.last() * 3, text.size()) << lengths.first() << "/" << lengths.last();
            }
        }
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
}

// The orb's main line after a clean-up keeps its figure whole, shrinking to
// fit, at every text size, in both orb sizes and both languages: "移入废纸篓
// 17.…" at Extra Large told nothing of what went.
TEST(HomeTileTest, TheOrbsDoneLineShowsItsWholeFigure)
{
    TempHome home;
    struct Amount
    {
        qint64 removed;
        qint64 trashed;
    };
    const Amount amounts[] = {{17'400'000, 17'400'000}, {999'900'000, 999'900'000}, {999'900'000, 0}, {12'300, 0}};
    for (const char *language : {"zh", "en"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        for (const double scale : {1.0, 1.15, 1.3, 1.4}) {
            Defaults::shared().setValue(QStringLiteral("textScale"), scale);
            for (const int size : {168, 204}) {
                ViewHarness harness;
                QQuickItem *orb = harness.load(QStringLiteral("Vesk.Overview"), QStringLiteral("HomeCleanOrb"),
                                               {{QStringLiteral("size"), size}}, QSize(size, size));
                ASSERT_NE(orb, nullptr) << harness.errors().toStdString();
                for (const Amount &amount : amounts) {
                    const QString text = DashboardModel::doneText(amount.removed, amount.trashed);
                    SCOPED_TRACE(testing::Message()
                                 << language << " " << scale << " " << size << " " << text.toStdString());
                    orb->setProperty("look",
                                     QVariantMap{{QStringLiteral("kind"), QStringLiteral("done")},
                                                 {QStringLiteral("mainLine"), text},
                                                 {QStringLiteral("secondLine"), Lang::pick("再查一次", "Check again")},
                                                 {QStringLiteral("icon"), QStringLiteral("checkmark")},
                                                 {QStringLiteral("tint"), QStringLiteral("space")},
                                                 {QStringLiteral("arc"), 1.0}});
                    SceneItems::settle();
                    const QQuickItem *line = SceneItems::find(orb, [&text](const QQuickItem &item) {
                        return item.inherits("QQuickText") && item.property("text").toString() == text;
                    });
                    ASSERT_NE(line, nullptr);
                    EXPECT_FALSE(line->property("truncated").toBool());
                }
            }
        }
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    Defaults::shared().remove(QStringLiteral("language"));
}

} // namespace
