/*
 * Loads the weekly report page in a window and checks it from outside: through clicks, the model's
 * properties, and the saved file, clipboard image and shared image that come out of it. A fixture
 * puts a fixed clock, save panel, battery and reveal handler in place before a test body runs and
 * takes them away afterwards. Exports finish later than the call that starts them, so the tests
 * put a signal spy on the model or poll for the result before they check it. Language, theme and
 * text size come from the shared Defaults.
 */
#include "foundation/CareLog.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "overview/WeeklyReportModel.h"
#include "platform/desktop/FileViewer.h"
#include "platform/desktop/SaveFilePanel.h"
#include "platform/desktop/SharingService.h"
#include "platform/sensors/MachineInfo.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// The save panel a user would answer: the folder and name chosen, or a cancel.
class PresetPanel : public platform::SaveFilePanel
{
public:
    // Empty stands for a cancel and is also the starting state, so a test that expects a file has
    // to set a path first.
    std::optional<QString> answer;
    bool unavailable = false; // no chooser could be asked
    // Mutable because ask() is const in the interface and still has to record what it was asked.
    mutable QList<Request> asked;
    // The request is recorded before the reply, and the reply comes before ask() returns, so the
    // caller's callback runs inside its own call to ask().
    void ask(const Request &request, Answer reply) const override
    {
        asked << request;
        reply(answer, unavailable);
    }
};

// Reports sharing as available and keeps just the size of each image. The fixture does not install
// it; a test that wants sharing does so itself.
class RecordingSharing : public platform::SharingService
{
public:
    mutable QList<QSize> shared;
    bool isAvailable() const override { return true; }
    void share(const QImage &image) const override { shared << image.size(); }
};

// Gives the same reading on every machine, so the card does not depend on the computer that runs
// the tests.
class Battery : public platform::MachineInfo
{
public:
    std::optional<platform::BatteryInfo> readBattery() const override { return platform::BatteryInfo{88}; }
};

// Builds a finished clean-up record in the current schema. Date and size are the caller's because
// the tests tell periods apart by the date.
CleanRecord cleanup(const QDateTime &date, qint64 bytes)
{
    CleanRecord r;
    r.date = date;
    r.title = QStringLiteral("Junk");
    r.bytes = bytes;
    r.count = 3;
    r.trashedBytes = 0;
    r.schema = CleanRecord::currentSchema;
    return r;
}

class WeeklyReportViewTest : public ::testing::Test
{
protected:
    WeeklyReportViewTest()
    {
        Clock::install(&clock);
        platform::SaveFilePanel::install(&panel);
        platform::MachineInfo::install(&battery);
        // The handler captures this fixture, which is why the destructor has to replace it with an
        // empty one.
        platform::setRevealHandler([this](const QString &path) { revealed << path; });
    }
    ~WeeklyReportViewTest() override
    {
        platform::setRevealHandler({});
        platform::SaveFilePanel::install(nullptr);
        platform::MachineInfo::install(nullptr);
        // The constructor installs no sharing service, but a test may have installed a local one,
        // so that pointer is dropped here too.
        platform::SharingService::install(nullptr);
        Clock::install(nullptr);
    }

    // A week and a year of care: clean-ups, filed screenshots, questions.
    void fillHistory()
    {
        const QDateTime now = clock.now();
        // Counted back from 7 March 2026 these fall on 6 March, 4 March and 26 January: two
        // clean-ups within the week, three within the year.
        CleanHistory::save({cleanup(now.addDays(-1), 2'400'000'000), cleanup(now.addDays(-3), 310'000'000),
                            cleanup(now.addDays(-40), 9'100'000'000)});
        // The 12 belong to the week; the 30 lie 50 days back, on 16 January, and must show up in
        // the year alone.
        CareLog::bump(CareLog::Counter::screenshotsTidied, 12, now);
        CareLog::bump(CareLog::Counter::screenshotsTidied, 30, now.addDays(-50));
    }

    // A failed load is reported here with the QML errors, but the null is still returned, so
    // callers assert on it before they touch model() or card().
    QQuickItem *load()
    {
        QQuickItem *view = harness.load("Vesk.Overview", "WeeklyReportView", {}, QSize(900, 640));
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        return view;
    }
    // Looked up from the current root at each call, so after another load() it gives the new
    // view's model. A pointer kept from before that load should be fetched again.
    WeeklyReportModel *model() const { return harness.root()->property("model").value<WeeklyReportModel *>(); }
    QQuickItem *card() const { return harness.root()->property("card").value<QQuickItem *>(); }

    // Members are destroyed in reverse order, so the temporary home goes last, after everything
    // that may use its files.
    TempHome home;
    // Noon is near but not passed and the zone is UTC, so the date in proposed file names is
    // 2026-03-07.
    ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(11, 0), Qt::UTC)};
    PresetPanel panel;
    Battery battery;
    QStringList revealed;
    // Declared last so that the view is destroyed first, while the clock and panel members are
    // still there.
    ViewHarness harness;
};

} // namespace

// Pictures five states in two languages, ten in all, and checks in each that the footer stays
// inside the card and is not cut off.
TEST_F(WeeklyReportViewTest, PicturesOfTheWeekTheYearAnEmptyWeekAndTheNight)
{
    const QString folder = SceneItems::screensDir(QStringLiteral("weekly"));
    struct Case
    {
        const char *name;
        bool history;
        QString period;
        QVariantMap settings;
    };
    const Case cases[] = {
        {"week", true, "week", {}},
        {"year", true, "year", {}},
        {"empty-week", false, "week", {}},
        {"night", true, "week", {{"theme", QStringLiteral("night")}}},
        {"scale-1.4", true, "year", {{"textScale", 1.4}}},
    };
    for (const char *lang : {"en", "zh"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.name);
            // Chosen anew for each case and before its settings are written, so that the night
            // theme of one case does not colour the next.
            Defaults::useMemoryBackend();
            Defaults::shared().setValue("language", QString::fromLatin1(lang));
            for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
                Defaults::shared().setValue(it.key(), it.value());
            // Written before the view loads, so the first report already sees it.
            if (c.history)
                fillHistory();
            ASSERT_NE(load(), nullptr);
            model()->setPeriod(c.period);
            // Every line of the card, the footer last, stays inside its
            // frame and padding, at the largest text size too.
            QQuickItem *footer = SceneItems::named(card(), "cardFooter");
            ASSERT_NE(footer, nullptr);
            // The box is converted to the card's own coordinates, so it can be compared with the
            // card's size wherever the footer is nested. The half pixel in the checks allows for
            // rounding.
            const QRectF footerBox = footer->mapRectToItem(card(), footer->boundingRect());
            EXPECT_LE(footerBox.bottom(), card()->height() - 24 + 0.5);
            EXPECT_GE(footerBox.left(), 24 - 0.5);
            EXPECT_LE(footerBox.right(), card()->width() - 24 + 0.5);
            // The footer's line is whole, on two lines where one is too short.
            QQuickItem *footerText = SceneItems::named(card(), "cardFooterText");
            ASSERT_NE(footerText, nullptr);
            EXPECT_FALSE(footerText->property("truncated").toBool());
            SceneItems::savePicture(harness.window(), folder + '/' + lang, QString::fromLatin1(c.name));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
            // Warnings add up in the harness, so they are cleared to keep one case's messages from
            // failing the next.
            harness.clearWarnings();
        }
    }
}

// Starts with no history, then adds some while the page is open, so the later numbers can appear
// only if changing the period builds a new report.
TEST_F(WeeklyReportViewTest, TheCardFollowsThePeriodAndNothingFreedShowsTheSummary)
{
    Defaults::shared().setValue("language", "en");
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(model()->period(), "week");
    EXPECT_EQ(model()->card().value("hero").toString(), "✓");
    EXPECT_EQ(model()->card().value("caption").toString(), "Your Mac is doing great");

    fillHistory();
    SceneItems::click(harness.window(), harness.root(), "period_year");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->period() == QString("year"); }, 30000));
    // The clean-ups from 1, 3 and 40 days ago all count.
    EXPECT_EQ(model()->report().cleanups, 3);
    EXPECT_EQ(model()->card().value("title").toString(), "My Mac, this year");
    EXPECT_EQ(model()->card().value("caption").toString(), "Space freed this year");
    // Back to the week: a fresh report ending now.
    clock.advance(60 * 1000);
    SceneItems::click(harness.window(), harness.root(), "period_week");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->period() == QString("week"); }, 30000));
    // The clock has moved on a minute, to 11:01, so a report kept from the first load would end
    // too early and fail here.
    EXPECT_EQ(model()->report().to, clock.now());
    EXPECT_EQ(model()->report().cleanups, 2);
    // It would be 42 if the 30 from 50 days ago leaked into the week.
    EXPECT_EQ(model()->report().screenshots, 12);
}

// Exports at night theme and large text, the settings most likely to upset a fixed output size,
// then inspects the pixels of the file.
TEST_F(WeeklyReportViewTest, SavedCardsAreExactly1080By1440InTheThemesLook)
{
    Defaults::shared().setValue("language", "en");
    Defaults::shared().setValue("theme", "night");
    Defaults::shared().setValue("textScale", 1.4);
    fillHistory();
    ASSERT_NE(load(), nullptr);
    const QString target = home.filePath("Pictures/card.png");
    QDir().mkpath(home.filePath("Pictures"));
    panel.answer = target;
    auto *card = harness.root()->property("card").value<QQuickItem *>();
    ASSERT_NE(card, nullptr);
    // Each symbol's texture size and place on the card, noted before the export so both can be
    // compared afterwards.
    struct Painted
    {
        QQuickPaintedItem *item;
        QSize texture;
        QRectF onCard;
    };
    QList<Painted> symbols;
    // A std::function rather than auto, because the lambda has to call itself by name.
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (auto *painted = qobject_cast<QQuickPaintedItem *>(item))
            symbols.append({painted, painted->textureSize(), painted->mapRectToItem(card, painted->boundingRect())});
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(card);
    ASSERT_FALSE(symbols.isEmpty());
    QSignalSpy notice(model(), &WeeklyReportModel::noticeChanged);
    SceneItems::click(harness.window(), harness.root(), "reportSave");
    // wait() sees only signals that arrive after it is called, so a notice already caught by the
    // spy is checked for first.
    ASSERT_TRUE(notice.count() > 0 || notice.wait(20000));
    EXPECT_EQ(model()->notice(), "Saved");
    ASSERT_EQ(panel.asked.size(), 1);
    EXPECT_EQ(panel.asked.first().proposedName, "Pemmo-Summary-2026-03-07.png");
    EXPECT_EQ(panel.asked.first().pattern, "*.png");
    EXPECT_EQ(revealed, QStringList{target});
    // The symbols were painted at the export's size for it, and then went
    // back to their own textures.
    for (const Painted &symbol : symbols)
        EXPECT_EQ(symbol.item->textureSize(), symbol.texture);

    QImageReader reader(target);
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(1080, 1440));
    // The night background, inside the rounded corners.
    EXPECT_LT(qGray(image.pixel(30, 720)), 90);
    // A symbol is drawn at the export's own pixels: a texture enlarged three
    // times changes colour mostly every third pixel, so its steps crowd into
    // one column of every three; drawn at the export's size they spread
    // evenly.
    const QRect box = QRectF(symbols.first().onCard.topLeft() * 3, symbols.first().onCard.size() * 3).toRect();
    // Counts grey steps of more than 8 levels between neighbouring pixels, sorted by column modulo
    // 3. The card is exported at three times its size, so a symbol at x 100 on the card starts at
    // x 300 here.
    int steps[3] = {0, 0, 0};
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x < box.right(); ++x)
            if (std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y))) > 8)
                ++steps[x % 3];
    const int all = steps[0] + steps[1] + steps[2];
    // With no steps at all the comparison below would be 0 >= 0 and pass without having tested
    // anything.
    ASSERT_GT(all, 0);
    // The smallest count must be at least four fifths of the largest: 80, 90 and 100 pass with 400
    // >= 400, while 0, 0 and 300 fail with 0 >= 1200.
    EXPECT_GE(*std::min_element(steps, steps + 3) * 5, *std::max_element(steps, steps + 3) * 4)
        << steps[0] << " " << steps[1] << " " << steps[2];
    image.save(SceneItems::screensDir(QStringLiteral("weekly")) + "/exported-night-scale-1.4.png");

    // Copying puts the same image on the clipboard.
    notice.clear();
    SceneItems::click(harness.window(), harness.root(), "reportCopy");
    ASSERT_TRUE(notice.count() > 0 || notice.wait(20000));
    EXPECT_EQ(model()->notice(), "Copied — paste it anywhere");
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1080, 1440));
}

// Goes through a cancel, a missing chooser and a read-only disk on one loaded page, and ends by
// checking that no file was left and nothing revealed.
TEST_F(WeeklyReportViewTest, AFailedWriteShowsTheSystemsReasonAndACancelChangesNothing)
{
    Defaults::shared().setValue("language", "en");
    ASSERT_NE(load(), nullptr);
    panel.answer = std::nullopt;
    // A cancel leaves the notice as it was, so there is no notice change to wait for; the rendered
    // signal marks the end of this attempt.
    QSignalSpy rendered(model(), &WeeklyReportModel::rendered);
    model()->save(card());
    ASSERT_TRUE(rendered.count() > 0 || rendered.wait(20000));
    EXPECT_EQ(panel.asked.size(), 1);
    EXPECT_TRUE(model()->notice().isEmpty());

    // No chooser to ask: the notice says that nothing was saved.
    panel.unavailable = true;
    {
        QSignalSpy notice(model(), &WeeklyReportModel::noticeChanged);
        model()->save(card());
        ASSERT_TRUE(notice.count() > 0 || notice.wait(20000));
        EXPECT_EQ(model()->notice(), "No save dialog is available on this desktop; nothing was saved");
    }
    // Must be off again, or the panel would go on reporting that no chooser exists and the write
    // would not be tried.
    panel.unavailable = false;

    // A read-only volume refuses the write even to root.
    const QString point = home.makeDir("ReadOnly");
    ScratchMount mount(point, {}, MS_RDONLY);
    // Without the right to mount, only the rest is skipped; a failure recorded above still counts.
    if (!mount.mounted())
        GTEST_SKIP() << "mounting needs root";
    panel.answer = point + "/card.png";
    QSignalSpy notice(model(), &WeeklyReportModel::noticeChanged);
    model()->save(card());
    ASSERT_TRUE(notice.count() > 0 || notice.wait(20000));
    EXPECT_NE(model()->notice(), "Saved");
    EXPECT_TRUE(model()->notice().contains("Read-only", Qt::CaseInsensitive)) << model()->notice().toStdString();
    // The reason is given in the page's language too, not in the system's English.
    Defaults::shared().setValue("language", "zh");
    notice.clear();
    // Same page, no reload: the message has to follow the language at the time of the save.
    model()->save(card());
    ASSERT_TRUE(notice.count() > 0 || notice.wait(20000));
    EXPECT_EQ(model()->notice(), QStringLiteral("没能保存：所在的磁盘是只读的"));
    EXPECT_FALSE(QFile::exists(point + "/card.png"));
    EXPECT_TRUE(QDir(point).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(revealed.isEmpty());
}

// Loads the page without a sharing service, then with one, then twice more to see the digest
// switch stored and read back.
TEST_F(WeeklyReportViewTest, ShareIsOffWhereTheSystemHasNoSharingAndTheSwitchIsStored)
{
    Defaults::shared().setValue("language", "en");
    ASSERT_NE(load(), nullptr);
    QQuickItem *share = SceneItems::named(harness.root(), "reportShare");
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(share->isEnabled());
    EXPECT_EQ(model()->shareHint(), "Sharing isn't available here — save or copy the card");
    Defaults::shared().setValue("language", "zh");
    EXPECT_EQ(model()->shareHint(), "此系统不支持分享，可保存或复制卡片");

    RecordingSharing sharing;
    // Installed before the next load(), so the new page finds a service from the start.
    platform::SharingService::install(&sharing);
    ASSERT_NE(load(), nullptr);
    SceneItems::click(harness.window(), harness.root(), "reportShare");
    // Compared with a list of exactly one size, so a second share or a card of another size does
    // not match.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sharing.shared == QList<QSize>{QSize(1080, 1440)}; }, 30000));

    // The digest switch writes the setting; a new view starts from it.
    Defaults::shared().setValue("weeklyDigest", "false"); // not a boolean: on
    ASSERT_NE(load(), nullptr);
    EXPECT_TRUE(model()->digest());
    SceneItems::click(harness.window(), harness.root(), "reportDigest");
    // The click has to store a real boolean; the text "false" put there before would not do, as it
    // reads as on.
    EXPECT_EQ(Defaults::shared().value("weeklyDigest"), QVariant(false));
    ASSERT_NE(load(), nullptr);
    EXPECT_FALSE(model()->digest());
    EXPECT_FALSE(SceneItems::named(harness.root(), "reportDigest")->property("checked").toBool());
}

// Needs no view, since the name comes from a static function. The UTC+8 time below is 16:30 on 7
// March in UTC, so both languages must give the 7th.
TEST(WeeklyReportNames, TheProposedNameIsTheUtcDate)
{
    Defaults::shared().setValue("language", "en");
    // 00:30 in UTC+8 is still the day before in UTC.
    const QDateTime late = QDateTime(QDate(2026, 3, 8), QTime(0, 30), QTimeZone(8 * 3600));
    EXPECT_EQ(WeeklyReportModel::proposedFileName(late), "Pemmo-Summary-2026-03-07.png");
    Defaults::shared().setValue("language", "zh");
    EXPECT_EQ(WeeklyReportModel::proposedFileName(late), "Pemmo小结-2026-03-07.png");
}
