/*
 * Checks how the assistant turns a question into an intent and the intent into a reply with
 * buttons. The plain tests read the keyword table, the label parser and the instructions text
 * directly. The fixture tests install a manual clock, a scripted language model and a telemetry
 * queue as process-wide services, send a question, settle the model's part, then move the clock
 * past the reply's pause and read the last message. A reply has to land before the next question
 * is sent, because a question sent while one is pending is dropped. The last test does without the
 * scripted model and uses the application's own pages.
 */
#include "app/AppAssistantPages.h"
#include "foundation/CareLog.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Telemetry.h"
#include "overview/AssistantClassifier.h"
#include "overview/AssistantModel.h"
#include "overview/AssistantPages.h"
#include "overview/AssistantReplies.h"
#include "platform/desktop/LanguageModel.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QException>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using I = AssistantIntent;

// A model the test answers for: it hands out a promise per question.
class ScriptedModel : public platform::LanguageModel
{
public:
    bool available = true;
    // Mutable, like the fields below, because respond() is const and still has to record what it
    // was asked.
    mutable int calls = 0;
    mutable QString instructions;
    mutable Options options;
    // Replaced on each call, so answer() and fail() settle the latest question only. It is null
    // until respond() has run once.
    mutable std::shared_ptr<QPromise<QString>> promise;

    bool isAvailable() const override { return available; }
    // Returns a future that stays open until the test calls answer() or fail(), which lets a test
    // hold the model in mid-answer for as long as it likes.
    QFuture<QString> respond(const QString &text, const QString &, const Options &o) const override
    {
        ++calls;
        instructions = text;
        options = o;
        promise = std::make_shared<QPromise<QString>>();
        promise->start();
        return promise->future();
    }
    // Needs an earlier respond(), since there is no promise before that. The result is added
    // before finishing, because a finished promise takes no more results.
    void answer(const QString &output) const
    {
        promise->addResult(output);
        promise->finish();
    }
    void fail() const
    {
        // The exception is stored in the future and rethrown to whoever reads its result, which is
        // how a backend that throws looks to the classifier.
        promise->setException(std::make_exception_ptr(QUnhandledException()));
        promise->finish();
    }
};

// Builds titles and symbols from the page's own name, so a test can tell that a button took them
// from the installed pages: "junk" must give "title:junk".
class TitlePages : public AssistantPages
{
public:
    QString title(const QString &page) const override { return "title:" + page; }
    QString symbol(const QString &page) const override { return "symbol:" + page; }
};

// Lets a failed comparison print a readable name instead of an enum number.
QString intentName(I intent)
{
    return AssistantIntents::rawValue(intent);
}

class AssistantTest : public ::testing::Test
{
public:
    // The members are already built when this body runs, so every installed pointer refers to a
    // live object. English is set because the expected replies are mostly compared by their
    // English openings.
    AssistantTest()
    {
        Clock::install(&clock);
        platform::LanguageModel::install(&model);
        Telemetry::install(&telemetry);
        assistant.setPages(&pages);
        Defaults::shared().setValue("language", "en");
    }
    // This body runs before the members are destroyed, so the process-wide pointers are cleared
    // while their objects still exist.
    ~AssistantTest() override
    {
        Telemetry::install(nullptr);
        platform::LanguageModel::install(nullptr);
        Clock::install(nullptr);
    }

    // Moves the clock past the reply's pause and lets the reply land.
    void finishPause()
    {
        // A model's answer arrives through the event loop, so the pause may not have begun yet. A
        // failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.replyPause().isActive(); }, 30000));
        clock.advance(AssistantModel::replyPauseMs);
        // Moving the manual clock is followed by an explicit check, so the pause ends without
        // waiting in real time.
        assistant.replyPause().check();
    }
    QString lastReply() { return assistant.messages()->messages().last().text; }
    // Loads the log anew on each call and uses today as both ends of the range, so the sum covers
    // a single day.
    qint64 questionsToday() const
    {
        const QString today = CareLog::dayKey(clock.now());
        return CareLog::sum(CareLog::load(), CareLog::Counter::assistantQuestions, today, today);
    }

    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    ScriptedModel model;
    // Collecting is switched on so that events are queued for TheSendFlow to read. The lambda
    // fills in the settings before the constructor needs them.
    Telemetry telemetry{[] {
        Telemetry::Settings s;
        s.collects = true;
        return s;
    }()};
    TitlePages pages;
    // Declared last and therefore destroyed first, while the pages, model and clock it works with
    // are still there.
    AssistantModel assistant{nullptr};
};

} // namespace

TEST(AssistantIntentTest, KeywordRulesDecideInTableOrder)
{
    struct Case
    {
        QString question;
        I intent;
    };
    // Several rows could fit more than one intent and pin which one wins: "my disk health?" gives
    // diskHealth while "my disk is full" gives space, and "thanks for the clean up" gives space,
    // not greeting or freeUp. "which chip is this" counts as a greeting; both "which" and "chip"
    // contain the letters "hi". Blank text and text without a match give unknown.
    const Case cases[] = {
        {"", I::unknown},
        {"  \t\n", I::unknown},
        {"  Free Up 20GB please ", I::freeUp},
        {"my disk health?", I::diskHealth},
        {"my disk is full", I::space},
        {"Where did my screenshots go", I::photos},
        {"U盘推不出来", I::drive},
        {"企业微信占了好多空间", I::chat},
        {"which chip is this", I::greeting},
        {"thanks for the clean up", I::space},
        {"what's the weather", I::unknown},
        {"帮我清理一下", I::freeUp},
        {"内存不足怎么办", I::space},
        {"SD卡读不出来", I::drive},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        EXPECT_EQ(intentName(AssistantIntents::match(c.question)), intentName(c.intent));
    }

    // Counts the keywords over all rules and collects the distinct intents, so an addition or a
    // removal in the table shows up in the totals below.
    qsizetype keywords = 0;
    std::set<I> ruled;
    for (const AssistantIntents::KeywordRule &rule : AssistantIntents::keywordRules()) {
        keywords += rule.keywords.size();
        ruled.insert(rule.intent);
        // Keywords have to be stored in lower case, while the question may be written in any case:
        // "Free Up 20GB" above still matches.
        for (const QString &keyword : rule.keywords)
            EXPECT_EQ(keyword, keyword.toLower());
    }
    // 24 rules with 24 distinct intents mean that no intent has two rules. With 25 intents in
    // total and unknown left out, each of the others has exactly one.
    EXPECT_EQ(AssistantIntents::keywordRules().size(), 24);
    EXPECT_EQ(keywords, 243);
    // Unknown is what remains when no rule matches, so it must not have a rule of its own.
    EXPECT_FALSE(ruled.count(I::unknown) > 0);
    EXPECT_EQ(ruled.size(), 24);
}

TEST(AssistantIntentTest, RawNamesAndTheModelOutputParser)
{
    EXPECT_EQ(AssistantIntents::allCases().size(), 25);
    // The round trip also proves that the raw names are distinct: two intents sharing a name could
    // not both come back as themselves.
    for (I intent : AssistantIntents::allCases())
        EXPECT_EQ(AssistantIntents::fromRawValue(AssistantIntents::rawValue(intent)), intent);
    // The exact lookup minds upper and lower case, unlike parse(), which accepts "FreeUp" below.
    EXPECT_EQ(AssistantIntents::fromRawValue("freeup"), std::nullopt);
    EXPECT_EQ(AssistantIntents::rawValue(I::systemData), "systemData");

    struct Case
    {
        QString output;
        std::optional<I> intent;
    };
    // The parser finds a label among other words and punctuation. "unknown slow" gives slow, so
    // the word unknown does not end the search, and unknown alone gives no value. A label has to
    // stand in one piece: "free up" and "system_data" are not joined into freeUp and systemData.
    const Case cases[] = {
        {"photos", I::photos},         {"Label: photos", I::photos}, {"freeUp.", I::freeUp},
        {"FreeUp", I::freeUp},         {"unknown", std::nullopt},    {"unknown slow", I::slow},
        {"system_data", std::nullopt}, {"free up", std::nullopt},    {"openFix", I::openFix},
        {"标签：battery", I::battery}, {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        EXPECT_EQ(AssistantIntents::parse(c.output), c.intent);
    }
}

TEST(AssistantIntentTest, TheInstructionsText)
{
    const QString text = AssistantClassifier::instructions();
    const QStringList lines = text.split('\n');
    // Two opening lines, then one line for each of 23 intents. It is an assertion because the
    // lines are read by position below.
    ASSERT_EQ(lines.size(), 2 + 23);
    // Counts UTF-8 bytes, not characters, with both line breaks included. A Chinese character
    // takes three bytes, so even a small change of wording usually shifts the total.
    EXPECT_EQ((lines.at(0) + '\n' + lines.at(1) + '\n').toUtf8().size(), 165);
    EXPECT_EQ(lines.at(2), QString::fromUtf8("freeUp：想腾出空间、要求帮忙清理"));
    EXPECT_EQ(lines.last(), QString::fromUtf8("greeting：打招呼、闲聊"));
    EXPECT_FALSE(text.endsWith('\n'));
    // The part before the full-width colon must be an exact raw name, or the model would be taught
    // a label that the parser cannot turn back into an intent.
    for (const QString &line : lines.mid(2))
        EXPECT_NE(AssistantIntents::fromRawValue(line.section(QString::fromUtf8("："), 0, 0)), std::nullopt)
            << line.toStdString();
}

// Covers the ways a question is settled without the model: feedback words, a keyword match, the
// setting switched off, and a backend that is not available. The last two use a question no
// keyword matches, so only the switch or the backend keeps the model out.
TEST_F(AssistantTest, WhenTheModelIsNeverAsked)
{
    struct Case
    {
        const char *name;
        QString question;
        bool setting;
        bool available;
        QString firstWords; // of the reply
    };
    // "debug" contains "bug", so feedback words count inside longer words too.
    const Case cases[] = {
        {"feedback words", "I found a bug", true, true, "Feature ideas"},
        {"inside a word", "how do I debug this", true, true, "Feature ideas"},
        {"Chinese feedback", QString::fromUtf8("我有个意见"), true, true, "Feature ideas"},
        {"switched off", "what's the weather", false, true, "I'm not sure"},
        {"unavailable", "what's the weather", true, false, "I'm not sure"},
        {"a keyword match", "hello there", true, true, "I'm here!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting and the model outlive a case, so each one sets both switches and starts the
        // call count from zero.
        Defaults::shared().setValue("onDeviceModel", c.setting);
        model.available = c.available;
        model.calls = 0;
        assistant.send(c.question);
        // Lands the reply before the next case; otherwise the next question would be dropped as
        // sent too early.
        finishPause();
        EXPECT_EQ(model.calls, 0);
        EXPECT_TRUE(lastReply().startsWith(c.firstWords)) << lastReply().toStdString();
        EXPECT_FALSE(assistant.thinking());
    }
}

// Follows one question that no keyword matches through three endings: an answer in time, no answer
// at all, and an exception. The last two must both end as unknown.
TEST_F(AssistantTest, TheModelsAnswerWithinSixSecondsOnly)
{
    struct Case
    {
        const char *name;
        // Takes the fixture as an argument, so the table's lambdas can reach the clock and the
        // model without capturing anything.
        std::function<void(AssistantTest &)> act;
        QString intent;
    };
    const Case cases[] = {
        {"answers after 5.9 s",
         [](AssistantTest &t) {
             // 100 ms short of the limit: the check that follows must leave the question open, so
             // the answer still counts.
             t.clock.advance(5900);
             t.assistant.classifier().deadline().check();
             t.model.answer("battery");
         },
         "battery"},
        {"never answers",
         [](AssistantTest &t) {
             // Exactly at the limit is already too late, so the check ends the wait with unknown.
             t.clock.advance(AssistantClassifier::timeLimitMs);
             t.assistant.classifier().deadline().check();
         },
         "unknown"},
        {"throws", [](AssistantTest &t) { t.model.fail(); }, "unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the question is sent, so a signal raised at any point afterwards is
        // counted.
        QSignalSpy routed(&assistant, &AssistantModel::routed);
        const qint64 start = clock.monotonicMs();
        assistant.send("what's the weather");
        ASSERT_EQ(model.calls > 0, true);
        // The answer is one short label, so the request is capped at a few tokens and asks for the
        // greedy choice.
        EXPECT_EQ(model.options.maximumResponseTokens, 8);
        EXPECT_TRUE(model.options.greedy);
        EXPECT_EQ(model.instructions, AssistantClassifier::instructions());
        EXPECT_TRUE(assistant.thinking());
        c.act(*this);
        // The signal may have come during act() or may still need the event loop, as with an
        // answer from the future. Checking the count first avoids waiting for a second signal that
        // never comes.
        ASSERT_TRUE(routed.count() == 1 || routed.wait(10000));
        EXPECT_EQ(intentName(routed.first().first().value<I>()), c.intent);
        finishPause();
        EXPECT_FALSE(assistant.thinking());
        if (QString(c.name) == "never answers") {
            // The 6000 ms limit plus the 350 ms pause make 6350. The manual clock moves only when
            // advanced, so the sum is exact.
            EXPECT_EQ(clock.monotonicMs() - start, 6350);
            EXPECT_TRUE(lastReply().startsWith("I'm not sure"));
            // The late answer changes nothing.
            const qsizetype count = assistant.messages()->count();
            // The promise is still open, so the answer can be delivered. Turning the event loop
            // gives it the chance to do harm before the count is compared.
            model.answer("battery");
            QCoreApplication::processEvents();
            EXPECT_EQ(assistant.messages()->count(), count);
            EXPECT_FALSE(assistant.thinking());
        }
    }
}

TEST_F(AssistantTest, TheSendFlow)
{
    // Watches the message list during the whole test and aborts as soon as a row change breaks the
    // rules of Qt's item models.
    QAbstractItemModelTester tester(assistant.messages(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto texts = [&] {
        QStringList list;
        for (const AssistantMessage &m : assistant.messages()->messages())
            list << (m.fromUser ? "Q:" : "A:") + m.text.left(9);
        return list;
    };
    // Blank questions leave no trace.
    assistant.send("   \n\t");
    EXPECT_EQ(assistant.messages()->count(), 0);
    EXPECT_EQ(questionsToday(), 0);
    EXPECT_FALSE(assistant.thinking());

    assistant.send("  hello  ");
    EXPECT_TRUE(assistant.thinking());
    // The question appears at once and without its outer spaces; the reply is not in the list yet.
    EXPECT_EQ(texts(), QStringList{"Q:hello"});
    // A second question while the first is being answered is dropped.
    assistant.send("what can you do");
    EXPECT_EQ(texts(), QStringList{"Q:hello"});
    // Only accepted questions are counted: the blank one and the dropped one add nothing.
    EXPECT_EQ(questionsToday(), 1);
    // The reply waits 0.35 s after it is ready.
    clock.advance(AssistantModel::replyPauseMs - 1);
    // At 349 ms the check must not release the reply; one more millisecond makes 350 and does.
    assistant.replyPause().check();
    EXPECT_EQ(assistant.messages()->count(), 1);
    clock.advance(1);
    assistant.replyPause().check();
    EXPECT_EQ(texts(), (QStringList{"Q:hello", "A:I'm here!"}));
    EXPECT_FALSE(assistant.thinking());

    QCoreApplication::processEvents();
    const QList<Telemetry::Event> events = telemetry.queuedEvents();
    // Three sends leave one event, as the blank and the dropped question record none. Its empty
    // properties show that the question's text is not passed along.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().name, "assistant_ask");
    EXPECT_TRUE(events.first().props.isEmpty());
}

// A greeting on its own follows a change of language; once the person has
// asked something, the conversation stays in the words it was held in.
TEST_F(AssistantTest, AnUnansweredGreetingFollowsTheLanguage)
{
    const QString en = "Hi, I'm Pemmo!";
    const QString zh = QString::fromUtf8("嗨，我是Pemmo～");
    struct Case
    {
        const char *name;
        const char *from;
        const char *to;
        bool asked;
        QString first;
    };
    const Case cases[] = {
        {"greeting alone, to Chinese", "en", "zh", false, zh},
        {"greeting alone, to English", "zh", "en", false, en},
        {"after a question", "en", "zh", true, en},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list, so its first message is a greeting made in the
        // starting language.
        assistant.messages()->clear();
        Defaults::shared().setValue("language", QString::fromLatin1(c.from));
        assistant.greetIfEmpty();
        if (c.asked) {
            assistant.send("hello");
            finishPause();
        }
        const int count = assistant.messages()->count();
        Defaults::shared().setValue("language", QString::fromLatin1(c.to));
        // Gives the change of language a turn of the event loop to reach the conversation.
        QCoreApplication::processEvents();
        // The count has to stay the same: the greeting is reworded in place, not joined by a
        // second one. After a question there are three messages: greeting, question and reply.
        ASSERT_EQ(assistant.messages()->count(), count);
        const AssistantMessage &greeting = assistant.messages()->messages().first();
        EXPECT_FALSE(greeting.fromUser);
        EXPECT_TRUE(greeting.text.startsWith(c.first)) << greeting.text.toStdString();
    }
}

// Asks for replies by intent, without sending a question, so neither the classifier nor the pause
// takes part.
TEST_F(AssistantTest, FixedRepliesKeepTheirTextsAndButtons)
{
    struct Case
    {
        I intent;
        const char *language;
        QString text; // the whole text, or its start when `prefix`
        bool prefix;
        QStringList buttons; // kind:page-or-title
    };
    const Case cases[] = {
        {I::network,
         "en",
         "If pages won't load while Wi-Fi is connected, flushing the DNS cache often helps.",
         false,
         {"page:maintenance"}},
        {I::network,
         "zh",
         QString::fromUtf8("网页打不开但 Wi-Fi 已连上时，刷新 DNS 缓存常常有用；也可以测一下网速。"),
         false,
         {"page:maintenance"}},
        {I::unknown,
         "en",
         "I'm not sure about that one Pemmo Try rephrasing, or pick one of these:",
         false,
         {"scan:Start Scan", "page:weeklyReport", "page:system"}},
        {I::unknown,
         "zh",
         QString::fromUtf8("这个我还不太会 Pemmo 你可以换个说法，或者试试下面这些："),
         false,
         {QString::fromUtf8("scan:开始扫描"), "page:weeklyReport", "page:system"}},
        {I::desktop,
         "en",
         "Leave it to me: screenshots, images, documents and installers go into a \"Pemmo" + QString::fromUtf8("收纳")
             + "\" folder",
         true,
         {"page:desktopVesk"}},
        {I::openFix,
         "en",
         "Apps that say \"damaged, move to Trash\" or \"unidentified developer\" usually",
         true,
         {"page:openFixer"}},
        {I::help,
         "en",
         "Here's what I can do:\n· Checkup:",
         true,
         {"scan:Start Scan", "page:junk", "page:uninstaller", "page:diagnose", "feedback:Feedback"}},
        {I::greeting,
         "zh",
         QString::fromUtf8("我在～ 有什么想问的？卡、满、电池、微信、桌面乱，都可以问。"),
         false,
         {}},
        {I::security, "en", "I can check background items", true, {"page:security", "page:extensions", "page:plugins"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(intentName(c.intent).toStdString() + " " + c.language);
        // Set before the reply is built, because the reply carries finished text in the language
        // of that moment.
        Defaults::shared().setValue("language", QString::fromLatin1(c.language));
        const AssistantMessage reply = assistant.answer(c.intent, {});
        if (c.prefix)
            EXPECT_TRUE(reply.text.startsWith(c.text)) << reply.text.toStdString();
        else
            EXPECT_EQ(reply.text, c.text);
        QStringList buttons;
        for (const AssistantAction &a : reply.actions) {
            // Page buttons are compared by page name and the others by title, as in "page:junk"
            // and "scan:Start Scan". This also fixes the order of the buttons.
            buttons << AssistantAction::kindName(a.kind) + ':'
                           + (a.kind == AssistantAction::Kind::page ? a.page : a.title);
            if (a.kind == AssistantAction::Kind::page) {
                EXPECT_EQ(a.title, "title:" + a.page);
                EXPECT_EQ(a.symbol, "symbol:" + a.page);
            }
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_FALSE(reply.fromUser);
    }
    Defaults::shared().setValue("language", "en");
    // Feedback has no intent of its own in this table, so its reply is fetched directly.
    const AssistantMessage feedback = AssistantReplies::feedback();
    ASSERT_EQ(feedback.actions.size(), 1);
    EXPECT_EQ(feedback.actions.first().title, "Send Feedback");
    EXPECT_EQ(feedback.actions.first().symbol, "bubble.left.and.text.bubble.right");
}

// The update reply says what the Updates page can do on the home it runs on:
// a Mac-like home's applications are checked there, a Linux home's come from
// the package manager, which updates them.
TEST_F(AssistantTest, TheUpdateReplyFollowsTheHost)
{
    struct Case
    {
        bool linuxHome;
        const char *language;
        QString text;
    } cases[] = {
        {false, "en", "I can check which apps have updates and update them together."},
        {true, "en",
         "Applications on this computer are installed and updated by the system's package manager, so I can't check "
         "them for you — use it to look for updates (for example sudo apt upgrade, flatpak update)."},
        {true, "zh",
         QString::fromUtf8("这台电脑上的应用由系统的软件包管理器安装和更新，我没法替你检查，请用它来检查更新（例如 "
                           "sudo apt upgrade、flatpak update）。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.linuxHome ? "linux " : "mac ") + c.language);
        // Each case gets its own home, which lives until the end of the loop's turn, so the reply
        // is built while that layout is in place.
        const std::unique_ptr<TempHome> home =
            c.linuxHome ? std::make_unique<TempHome>(TempHome::LinuxLayout{}) : std::make_unique<TempHome>();
        Defaults::shared().setValue("language", QString::fromLatin1(c.language));
        const AssistantMessage reply = assistant.answer(I::update, {});
        EXPECT_EQ(reply.text, c.text);
        // The wording changes with the host, but the one button leads to the Updates page on both.
        ASSERT_EQ(reply.actions.size(), 1);
        EXPECT_EQ(reply.actions.first().page, "updates");
    }
    Defaults::shared().setValue("language", "en");
}

TEST_F(AssistantTest, TheGuiThreadKeepsTurningWhileASlowModelWorks)
{
    // A watchdog on the event loop counts its turns while the model has not
    // answered; a stalled loop would count none.
    int turns = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&turns] { ++turns; });
    // One millisecond is short enough that five turns pass quickly when the loop is free.
    watchdog.start(1);
    assistant.send("what's the weather");
    EXPECT_TRUE(QTest::qWaitFor([&] { return turns >= 5; }, 30000));
    EXPECT_TRUE(assistant.thinking());
    model.answer("slow");
    // The spy can still be created after the answer, because the result reaches the assistant
    // through the event loop, which has not turned since.
    QSignalSpy routed(&assistant, &AssistantModel::routed);
    ASSERT_TRUE(routed.wait(10000));
    finishPause();
    EXPECT_FALSE(assistant.thinking());
}

// Uses no fixture, so the scripted model is not installed and the platform's own backend is asked.
// The clock and telemetry are still replaced, to control the pause and read the events.
TEST(AssistantEndToEnd, TheProductionBackendAnswersUnknownAtOnceInBothLanguages)
{
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    Clock::install(&clock);
    Telemetry telemetry{[] {
        Telemetry::Settings s;
        s.collects = true;
        return s;
    }()};
    Telemetry::install(&telemetry);
    AssistantModel assistant{nullptr};
    assistant.setPages(&AppAssistantPages::shared());
    // The rest depends on this: with no backend available, the question goes straight to the
    // unknown reply.
    EXPECT_FALSE(platform::LanguageModel::shared().isAvailable());

    struct Case
    {
        const char *language;
        QStringList buttons;
    };
    const Case cases[] = {
        {"en", {"Start Scan", "Weekly Report", "Toolbox"}},
        {"zh", {QString::fromUtf8("开始扫描"), QString::fromUtf8("每周报告"), QString::fromUtf8("工具箱")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        Defaults::shared().setValue("language", QString::fromLatin1(c.language));
        assistant.send("what's the weather");
        // No model to wait for: only the reply's pause is left.
        ASSERT_TRUE(assistant.replyPause().isActive());
        clock.advance(AssistantModel::replyPauseMs);
        assistant.replyPause().check();
        const AssistantMessage reply = assistant.messages()->messages().last();
        QStringList titles;
        for (const AssistantAction &action : reply.actions)
            titles << action.title;
        // These titles come from the application's pages, so they must follow the language, unlike
        // the fixed ones of TitlePages.
        EXPECT_EQ(titles, c.buttons);
    }
    const QString today = CareLog::dayKey(clock.now());
    // One question in each language makes two, both on the same day of the manual clock.
    EXPECT_EQ(CareLog::sum(CareLog::load(), CareLog::Counter::assistantQuestions, today, today), 2);
    QCoreApplication::processEvents();
    ASSERT_FALSE(telemetry.queuedEvents().isEmpty());
    EXPECT_EQ(telemetry.queuedEvents().first().name, "assistant_ask");
    // The services point at locals of this test, so they are cleared before those go out of scope.
    Telemetry::install(nullptr);
    Clock::install(nullptr);
}
