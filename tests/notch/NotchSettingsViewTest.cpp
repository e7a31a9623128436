/*
 * Loads the notch's settings view on a real NotchSettingsSection and checks it from both ends:
 * clicks on the chips must end up in the stored defaults, and changes to the section must show in
 * the view's items. Defaults, NotchSettings and Agenda are reached through shared objects, so what
 * a test writes there is seen by the view and by the code after it. SetUp writes its two settings
 * before it loads the view; a test then acts, lets the scene settle where it changed the section
 * directly, and reads items by object name. The last test loads the view again for each language,
 * text size and width.
 */
#include "foundation/Defaults.h"
#include "notch/Agenda.h"
#include "notch/NotchSettings.h"
#include "notch/NotchSettingsSection.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The notch panel's own settings, on the settings page's section model.
class NotchSettingsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // An empty list is stored instead of removing the key, so a test starts with no chip
        // chosen. Two taps then store exactly "checkup,shelf"; starting from the default,
        // "clean,release,shelf", the same taps would give another list.
        Defaults::shared().setValue(QStringLiteral("notchActions"), QString());
        view = harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchSettings"),
                            {{QStringLiteral("section"), QVariant::fromValue(static_cast<QObject *>(&section))},
                             {QStringLiteral("width"), 560}},
                            {600, 620});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // use view without checking it again.
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    }
    QQuickItem *item(const QString &name) const { return SceneItems::named(view, name); }
    void tap(const QString &name) { SceneItems::click(harness.window(), view, name); }
    // Gives one entry per action, in the order asked for: the badge's text when it is visible, "-"
    // when it is hidden or not there. With checkup and shelf chosen, asking for checkup, shelf and
    // clean gives 1, 2, "-".
    QStringList badges(const QStringList &actions) const
    {
        QStringList shown;
        for (const QString &action : actions) {
            const QQuickItem *badge =
                SceneItems::named(item(QStringLiteral("notchChip_") + action), QStringLiteral("notchChipBadge"));
            shown << (badge && badge->isVisible() ? badge->property("text").toString() : QStringLiteral("-"));
        }
        return shown;
    }
    // The "<absent>" fallback tells a missing key from an empty list, which would otherwise both
    // read as an empty string.
    QString stored() const
    {
        return Defaults::shared().stringOr(QStringLiteral("notchActions"), QStringLiteral("<absent>"));
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // harness goes before the section its view is bound to, and the temporary home goes last.
    TempHome home;
    NotchSettingsSection section;
    ViewHarness harness;
    QQuickItem *view = nullptr;
};

TEST_F(NotchSettingsViewTest, ChipsAreNumberedInOrderUpToFourAndResetRestoresTheDefault)
{
    tap(QStringLiteral("notchChip_checkup"));
    tap(QStringLiteral("notchChip_shelf"));
    EXPECT_EQ(stored(), QStringLiteral("checkup,shelf"));
    EXPECT_EQ(badges({"checkup", "shelf", "clean"}), (QStringList{"1", "2", "-"}));

    tap(QStringLiteral("notchChip_pomodoro"));
    tap(QStringLiteral("notchChip_keepAwake"));
    // Four actions are chosen by now, so a chip outside the list is disabled and dimmed. The
    // pointer is kept, because the same chip must come back to life further down.
    QQuickItem *fifth = item(QStringLiteral("notchChip_darkMode"));
    EXPECT_FALSE(fifth->isEnabled());
    EXPECT_DOUBLE_EQ(fifth->opacity(), 0.4);
    // The click goes to the window at the chip's centre, so the scene itself has to turn it away.
    // The stored list must still hold the same four names afterwards.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      fifth->mapToScene(QPointF(fifth->width() / 2, fifth->height() / 2)).toPoint());
    SceneItems::settle();
    EXPECT_EQ(stored(), QStringLiteral("checkup,shelf,pomodoro,keepAwake"));
    // Letting one go frees the others again.
    tap(QStringLiteral("notchChip_shelf"));
    // Three of the four are left (checkup, pomodoro, keepAwake), one below the limit.
    EXPECT_TRUE(fifth->isEnabled());

    tap(QStringLiteral("notchActionsReset"));
    // Reset writes the default out as a list; had it only removed the key, stored() would answer
    // "<absent>".
    EXPECT_EQ(stored(), QStringLiteral("clean,release,shelf"));
    EXPECT_EQ(badges({"clean", "release", "shelf"}), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(NotchSettingsViewTest, ClassicDisablesGlassAndPreviewKeepingTheirValuesAndTheAgendaAsksForAccess)
{
    // Glass is switched on before the classic layout, so that reading true at the end shows the
    // layout disables the control and leaves the user's value alone.
    NotchSettings::notchGlassV2.set(true);
    section.setClassic(true);
    SceneItems::settle();
    EXPECT_FALSE(item(QStringLiteral("notchGlass"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("notchHoverPreview"))->isEnabled());
    EXPECT_TRUE(NotchSettings::notchGlassV2.get());

    // The test program's calendars never grant access: the row shows while on.
    QQuickItem *access = view->findChild<QQuickItem *>(QStringLiteral("notchAgendaAccess"));
    // findChild looks through the QObject children whether or not they are visible, so the row can
    // be held while it is still hidden.
    ASSERT_NE(access, nullptr);
    section.setAgendaOn(true);
    SceneItems::settle();
    EXPECT_TRUE(section.agendaOn());
    EXPECT_FALSE(section.agendaAuthorized());
    EXPECT_TRUE(access->isVisible());
    section.setAgendaOn(false);
    SceneItems::settle();
    EXPECT_FALSE(access->isVisible());
    // Hiding the row is not enough: switching the agenda off must also stop the shared Agenda from
    // observing, since that object lives on after this view.
    EXPECT_FALSE(Agenda::shared().observing());
}

// Every quick action's title and the hover delay's choice read whole, in both
// languages, at every text size and at the widths the settings page gives the
// section (a narrow window, the default one, the widest column).
TEST_F(NotchSettingsViewTest, ChipTitlesAndTheHoverDelayReadWholeInBothLanguagesAtEveryTextSize)
{
    for (const char *lang : {"zh", "en"}) {
        for (const double scale : {1.0, 1.3, 1.4}) {
            for (const int width : {420, 700, 860}) {
                // Names the combination in a failure, for instance "en x1.3 700 pt"; the loops
                // make 2 × 3 × 3 = 18 of them.
                SCOPED_TRACE(
                    QStringLiteral("%1 x%2 %3 pt").arg(QLatin1String(lang)).arg(scale).arg(width).toStdString());
                Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
                Defaults::shared().setValue(QStringLiteral("textScale"), scale);
                // The view is loaded after both settings are written, in a window 40 wider than
                // the section (420 in 460). The result goes into the member view because item()
                // searches from there.
                view = harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchSettings"),
                                    {{QStringLiteral("section"), QVariant::fromValue(static_cast<QObject *>(&section))},
                                     {QStringLiteral("width"), width}},
                                    {width + 40, 900});
                ASSERT_NE(view, nullptr) << harness.errors().toStdString();
                SceneItems::settle();
                QSet<QString> titles;
                // The predicate answers false even for a title, so the search does not stop at the
                // first one and every title is looked at.
                SceneItems::find(view, [&titles](const QQuickItem &item) {
                    if (item.objectName() != QLatin1String("notchChipTitle"))
                        return false;
                    const QString text = item.property("text").toString();
                    titles << text;
                    EXPECT_FALSE(item.property("truncated").toBool()) << text.toStdString();
                    return false;
                });
                // Without this count the test would pass with no titles found. The set merges
                // equal texts, so it also asks for twelve different titles.
                EXPECT_EQ(titles.size(), 12);
                const QQuickItem *delay = item(QStringLiteral("notchHoverDelay"));
                ASSERT_NE(delay, nullptr);
                const QQuickItem *shown = delay->property("contentItem").value<QQuickItem *>();
                ASSERT_NE(shown, nullptr);
                // The implicit width is what the text would like to have, the width what it was
                // given; the half point allows for rounding.
                EXPECT_LE(shown->implicitWidth(), shown->width() + 0.5)
                    << shown->property("text").toString().toStdString();
            }
        }
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    Defaults::shared().remove(QStringLiteral("language"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

} // namespace
