/*
 * Drives the assistant page in a real window and checks what a person would see: the greeting,
 * suggestion chips, typing dots, scrolling, line breaks and the actions behind reply buttons. The
 * fixture loads the page through a harness, finds its items by object name and steers the shared
 * assistant with a manual clock. Two kinds of time are in play: the reply's pause follows the
 * manual clock, while springs, fades and scrolling need the event loop to run. The conversation is
 * shared by the whole process, so each test clears it and lets a pending reply land first.
 */
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "overview/AssistantModel.h"
#include "overview/CheckupModel.h"
#include "storage/ExternalDrives.h"
#include "storage/FreeUpPlan.h"
#include "support/FakeFreeUpHost.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QAnimationDriver>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Decimal gigabytes, so 20 * GB is 20,000,000,000 bytes.
constexpr qint64 GB = 1'000'000'000;

// Every item under `root` with the object name, shown or not.
QList<QQuickItem *> allNamed(QQuickItem *root, const QString &name)
{
    // Goes depth first with a parent before its children, so the results come in tree order. A
    // null root gives an empty list.
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found << root;
    for (QQuickItem *child : root->childItems())
        found << allNamed(child, name);
    return found;
}

// Gives the first match in tree order, or null when there is none. Callers have to check the
// result before using it, except with shown(), which accepts null.
QQuickItem *oneNamed(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> found = allNamed(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

// Shown: the item and every item above it are visible.
bool shown(QQuickItem *item)
{
    // Qt's isVisible() already takes the parents into account, but opacity is the item's own. An
    // item faded to zero therefore counts as not shown even though it is still visible to Qt.
    return item && item->isVisible() && item->opacity() > 0;
}

class AssistantViewTest : public ::testing::Test
{
protected:
    // Starts with settings kept in memory and an empty conversation, because the assistant is
    // shared and may still hold messages from an earlier test.
    AssistantViewTest()
    {
        Clock::install(&clock);
        Defaults::useMemoryBackend();
        Defaults::shared().setValue("language", QStringLiteral("en"));
        assistant().messages()->clear();
    }
    ~AssistantViewTest() override
    {
        // Let a reply still pending land while this test's clock is in place.
        clock.advance(AssistantModel::replyPauseMs);
        // The order matters: the pending reply lands first and is then cleared with the rest.
        // Clearing first would leave the reply to appear in the emptied conversation.
        assistant().replyPause().check();
        assistant().messages()->clear();
        Clock::install(nullptr);
    }

    // The page talks to the shared assistant, so the tests have to steer that same one.
    static AssistantModel &assistant() { return AssistantModel::shared(); }

    // A failed load is reported here with the harness's errors, but the test does not stop, so
    // callers assert that the result is not null.
    QQuickItem *load(QSize size = QSize(900, 640))
    {
        QQuickItem *view = harness.load(QStringLiteral("Vesk.App"), QStringLiteral("AssistantPage"), {}, size);
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        SceneItems::settle();
        return view;
    }
    QQuickItem *item(const QString &name) const { return oneNamed(harness.root(), name); }
    QQuickItem *field() const { return item(QStringLiteral("assistantInput")); }
    // Looks for chip_0 to chip_8. A chip that does not exist counts as not shown, so a result of 9
    // proves that all of them exist and can be seen.
    int visibleChips() const
    {
        int count = 0;
        for (int i = 0; i < 9; ++i)
            count += shown(item(QStringLiteral("chip_%1").arg(i))) ? 1 : 0;
        return count;
    }
    bool suggestionsShown() const { return shown(item(QStringLiteral("suggestions"))); }
    // The suggestions come and go on a spring: done once nothing settles.
    bool settled() const { return !harness.root()->property("settling").toBool(); }
    // Turns the event loop until the page reports that its spring has come to rest, for at most 30
    // seconds.
    bool waitSettled() const
    {
        return QTest::qWaitFor([this] { return settled(); }, 30000);
    }
    // The object that drives the mascot's animation, or null when there is no mascot on the page.
    QObject *miniBrain() const
    {
        QQuickItem *mini = item(QStringLiteral("pemmoMini"));
        return mini ? mini->property("driver").value<QObject *>() : nullptr;
    }
    bool startOverShown() const { return shown(item(QStringLiteral("startOver"))); }
    // Sets the text directly instead of sending keys, so it replaces what was there and works for
    // Chinese as well. Settling lets the page react, for example by enabling the send button.
    void type(const QString &text)
    {
        field()->setProperty("text", text);
        SceneItems::settle();
    }
    void pressReturn()
    {
        // The key goes to the window, which hands it to the item with active focus. Without this
        // line another item could receive it.
        field()->forceActiveFocus();
        QTest::keyClick(harness.window(), Qt::Key_Return);
        SceneItems::settle();
    }
    // Lets a pending reply land.
    void finishReply()
    {
        // The pause begins only once the reply is ready, so the clock must not be moved before
        // that. A failed assertion leaves this helper but not the test.
        ASSERT_TRUE(QTest::qWaitFor([] { return assistant().replyPause().isActive(); }, 30000));
        clock.advance(AssistantModel::replyPauseMs);
        assistant().replyPause().check();
        SceneItems::settle();
    }

    // Members are destroyed in reverse order: the harness with its page goes first, then the
    // clock, then the temporary home.
    TempHome home;
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    ViewHarness harness;
};

} // namespace

// Walks through one whole visit: the first greeting, a question and its reply, and starting over.
// The chips and the Start Over button must change places each time.
TEST_F(AssistantViewTest, GreetingChipsAndStartOver)
{
    ASSERT_NE(load(), nullptr);
    // First visit: the greeting, nine chips, no Start Over; the field has the focus.
    ASSERT_EQ(assistant().messages()->count(), 1);
    EXPECT_TRUE(assistant().messages()->messages().first().text.startsWith(u"Hi, I'm Pemmo! Ask me in plain words"));
    EXPECT_TRUE(suggestionsShown());
    EXPECT_EQ(visibleChips(), 9);
    EXPECT_FALSE(startOverShown());
    EXPECT_TRUE(field()->hasActiveFocus());
    // The header's mascot runs its own brain's small loop, paused in the background.
    QObject *brain = miniBrain();
    ASSERT_NE(brain, nullptr);
    // Checked before any question, so this is the mode of the idle mascot with motion allowed.
    EXPECT_EQ(brain->property("mode").toString(), "miniActive");

    // After the first question: no chips, Start Over shown.
    type(QStringLiteral("hello"));
    pressReturn();
    EXPECT_EQ(field()->property("text").toString(), QString());
    // Two messages are the greeting and the question; the reply is still held back by its pause.
    ASSERT_TRUE(QTest::qWaitFor([] { return assistant().messages()->count() == 2; }, 30000));
    finishReply();
    // The chips leave on a spring, so they can still be on screen for a moment after the reply has
    // landed.
    ASSERT_TRUE(waitSettled());
    EXPECT_FALSE(suggestionsShown());
    EXPECT_TRUE(startOverShown());

    // Start Over: the greeting and the chips again.
    SceneItems::click(harness.window(), *item(QStringLiteral("startOver")));
    // The count is right at once, before the spring has brought the chips back: one message, the
    // new greeting.
    EXPECT_EQ(assistant().messages()->count(), 1);
    ASSERT_TRUE(waitSettled());
    EXPECT_TRUE(suggestionsShown());
    // Exactly 1 and not just nearly, so the spring has to finish on its target and leave no chip
    // slightly faded.
    EXPECT_DOUBLE_EQ(item(QStringLiteral("suggestions"))->opacity(), 1.0);
    EXPECT_EQ(visibleChips(), 9);
    EXPECT_FALSE(startOverShown());
    // Any warning the harness collected during the visit fails the test, even when the page looked
    // right.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(AssistantViewTest, SendIsOnlyForTextWhileNoReplyIsPending)
{
    ASSERT_NE(load(), nullptr);
    QQuickItem *send = item(QStringLiteral("sendButton"));
    ASSERT_NE(send, nullptr);
    struct Case
    {
        const char *name;
        QString text;
        bool enabled;
    };
    // Text made only of spaces or tabs counts as empty. Spaces around real words do not disable
    // the button.
    const Case cases[] = {
        {"empty", "", false},
        {"spaces", "   ", false},
        {"a tab and spaces", " \t ", false},
        {"a question", "  why so slow ", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        type(c.text);
        EXPECT_EQ(send->isEnabled(), c.enabled);
    }

    // Return on blanks clears the field and appends nothing.
    type(QStringLiteral("   "));
    pressReturn();
    EXPECT_EQ(field()->property("text").toString(), QString());
    // Only the greeting from loading the page is there.
    EXPECT_EQ(assistant().messages()->count(), 1);
    EXPECT_FALSE(assistant().thinking());

    // A chip pressed while a reply is pending is dropped; the field still clears.
    type(QStringLiteral("hello"));
    pressReturn();
    ASSERT_TRUE(QTest::qWaitFor([] { return assistant().thinking(); }, 30000));
    // The greeting and the question. The reply stays pending until finishReply(), which gives the
    // steps below a stable state to work in.
    EXPECT_EQ(assistant().messages()->count(), 2);
    type(QStringLiteral("typed meanwhile"));
    // The field holds text, so it is the pending reply alone that disables the button.
    EXPECT_FALSE(send->isEnabled());
    QQuickItem *root = harness.root();
    // Calls the page's own function, because the chips are gone after the first question and
    // cannot be clicked. The argument travels as a QVariant, which is how Qt exposes the untyped
    // parameters of QML functions.
    QMetaObject::invokeMethod(root, "submit", Q_ARG(QVariant, QStringLiteral("What can you do?")));
    SceneItems::settle();
    EXPECT_EQ(field()->property("text").toString(), QString());
    EXPECT_EQ(assistant().messages()->count(), 2);
    finishReply();
    // Greeting, question and one reply: the dropped chip has not left a late answer behind.
    EXPECT_EQ(assistant().messages()->count(), 3);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A reply lands whole in view, however long it grows once laid out.
TEST_F(AssistantViewTest, TheNewestReplyLandsWholeInView)
{
    // A low window, so that a few replies are enough to overflow it.
    ASSERT_NE(load(QSize(900, 560)), nullptr);
    QQuickItem *conversation = item(QStringLiteral("conversation"));
    ASSERT_NE(conversation, nullptr);
    // How much of the conversation still lies below the visible part. With 900 of content, a view
    // of 400 and a scroll position of 460, 40 are hidden; at 500 the gap is 0.
    const auto gapBelow = [conversation] {
        return conversation->property("contentHeight").toReal() - conversation->height()
               - conversation->property("contentY").toReal();
    };
    // Waits for the spring first, because the room left for the conversation can change until the
    // chips are gone. The scroll runs in real time, so the manual clock cannot shorten it.
    const auto settleScroll = [&] {
        EXPECT_TRUE(waitSettled());
        QTest::qWait(400); // the ease-out scroll takes 0.25 s
        SceneItems::settle();
    };
    // Each question is answered in full before the next one is typed, or the next would be
    // dropped.
    for (const char *question : {"What should I take care of?", "what is using my memory", "Startup got slow"}) {
        SCOPED_TRACE(question);
        type(QString::fromUtf8(question));
        pressReturn();
        finishReply();
        settleScroll();
        // Leaves up to one pixel for rounding.
        EXPECT_LE(gapBelow(), 1.0);
    }
    // Proves that the checks above meant something: in a conversation shorter than the view the
    // gap is negative and would pass without any scrolling.
    EXPECT_GT(conversation->property("contentHeight").toReal(), conversation->height() + 100);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A reply or question short enough for one line of its bubble stays on one
// line: the bubble is as wide as its text, never a pixel short of it, which
// would push the last characters onto a line of their own.
TEST_F(AssistantViewTest, AShortMessageTakesOneLine)
{
    struct Case
    {
        const char *lang;
        bool fromUser;
        const char *text;
        double scale;
    };
    // Long and short texts in both languages, from both sides and at two text sizes. Rounding of
    // the text's width differs with each of these, so one sample would not be enough.
    const Case cases[] = {
        {"zh", false, "这个我还不太会 Pemmo 你可以换个说法，或者试试下面这些：", 1.0},
        {"zh", false, "这个我还不太会 Pemmo 你可以换个说法，或者试试下面这些：", 1.3},
        {"zh", false, "能放心清的东西不多。", 1.0},
        {"zh", true, "帮我腾出 20GB", 1.0},
        {"zh", true, "为什么风扇一直转？", 1.3},
        {"en", false, "I'm not sure about that one Pemmo Try rephrasing, or pick one of these:", 1.0},
        {"en", false, "There isn't much that's safe to remove.", 1.3},
        {"en", true, "Free up 20 GB for me", 1.0},
        {"en", true, "Why is my fan always on?", 1.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.fromUser ? " user " : " reply ") + c.text + " x"
                     + std::to_string(c.scale));
        // Drops the settings of the previous case, so that the language and the text size are only
        // those of this one.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue("language", QString::fromLatin1(c.lang));
        Defaults::shared().setValue("textScale", c.scale);
        assistant().messages()->clear();
        // Wide enough that the longest text fits on one line. The text size is already set, so the
        // page is laid out with it from the start.
        ASSERT_NE(load(QSize(1100, 640)), nullptr);
        AssistantMessage message;
        message.fromUser = c.fromUser;
        message.text = QString::fromUtf8(c.text);
        // Added straight to the list, so the exact text is shown and no reply follows it.
        assistant().messages()->append(message);
        SceneItems::settle();
        QQuickItem *text = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The greeting has a row of its own, so the right row is found by its text. The
                // label inside has a different name for each side.
                for (QQuickItem *row : allNamed(harness.root(), QStringLiteral("messageRow")))
                    if (row->property("text").toString() == message.text)
                        text = oneNamed(row, QString::fromLatin1(c.fromUser ? "userText" : "replyText"));
                // A row can exist before it is laid out. Its line count means something only once
                // the text has a width.
                return text != nullptr && text->width() > 0;
            },
            10000));
        // The failure message gives the actual and the wanted width, which shows at once when the
        // bubble is too narrow.
        EXPECT_EQ(text->property("lineCount").toInt(), 1)
            << "width " << text->width() << ", wants " << text->implicitWidth();
    }
    Defaults::shared().setValue("textScale", 1.0);
}

TEST_F(AssistantViewTest, TypingDotsPulseUnlessMotionIsReduced)
{
    struct Case
    {
        const char *name;
        bool reduced;
    };
    for (const Case &c : {Case{"motion", false}, Case{"reduced motion", true}}) {
        SCOPED_TRACE(c.name);
        // Set before the page is loaded, so the chips, the dots and the mascot all start with the
        // choice in effect.
        Defaults::shared().setValue("reducedEffects", c.reduced);
        ASSERT_NE(load(), nullptr);
        type(QStringLiteral("hello"));
        pressReturn();
        // The clock is not moved until finishReply(), so the dots stay up for as long as the
        // checks need.
        ASSERT_TRUE(QTest::qWaitFor([] { return assistant().thinking(); }, 30000));
        SceneItems::settle();
        // The mascot thinks with a focused face; under reduced motion its
        // brain runs no loop.
        QQuickItem *mini = item(QStringLiteral("pemmoMini"));
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(mini->property("shownMood").toString(), "focused");
        // The mood is the same in both cases; only the animation behind it stops when motion is
        // reduced.
        EXPECT_EQ(miniBrain()->property("mode").toString(), c.reduced ? "off" : "miniActive");
        if (c.reduced) {
            // The chips went at once, with no spring.
            EXPECT_TRUE(settled());
            EXPECT_FALSE(suggestionsShown());
        } else {
            // With motion allowed the chips need time to leave, so the test waits. The other
            // branch checks without waiting, which would fail if a spring were running.
            EXPECT_TRUE(waitSettled());
            EXPECT_FALSE(suggestionsShown());
        }
        QQuickItem *typing = item(QStringLiteral("typing"));
        ASSERT_TRUE(shown(typing));
        for (int i = 0; i < 3; ++i) {
            QQuickItem *dot = item(QStringLiteral("typingDot_%1").arg(i));
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->property("pulsing").toBool(), !c.reduced);
            // A still dot rests at half opacity. A pulsing one has a different value at each
            // moment, so its opacity is not compared.
            if (c.reduced) {
                EXPECT_DOUBLE_EQ(dot->opacity(), 0.5);
            }
        }
        finishReply();
        EXPECT_FALSE(shown(item(QStringLiteral("typing"))));
        // Both cases share one conversation, so it starts over before the page is loaded again.
        assistant().reset();
    }
    Defaults::shared().remove("reducedEffects");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Saves a picture of the page for eight situations in two languages, 16 in all. The pictures are
// not compared with anything here; the test fails on warnings, on a page that does not load or on
// rows that never finish appearing.
TEST_F(AssistantViewTest, Pictures)
{
    const QString folder = SceneItems::screensDir(QStringLiteral("assistant"));
    // Declared before the plan, which is given its address, so the host is destroyed after the
    // plan.
    FakeFreeUpHost host;
    using K = FreeUpPlan::Kind;
    // Builds one step of a plan. A step that is not permanent starts ticked and gets a single file
    // carrying all its bytes, so the size of the step and the size of its files agree. A permanent
    // one would start unticked and without files.
    auto step = [this](K kind, const QString &title, const QString &detail, const QString &symbol, qint64 bytes,
                       bool permanent) {
        FreeUpPlan::Step s;
        s.kind = kind;
        s.title = title;
        s.detail = detail;
        s.symbol = symbol;
        s.bytes = bytes;
        s.selected = !permanent;
        s.permanent = permanent;
        if (!permanent) {
            FileItem file;
            file.url = home.filePath(QStringLiteral("Library/Caches/") + title);
            file.size = bytes;
            s.items << file;
        }
        return s;
    };
    // 9 GB and 3 GB make 12 GB, 8 GB short of the 20 GB asked for. The reply text in the "plan"
    // case states the same numbers.
    FreeUpPlan plan(
        20 * GB,
        {step(K::junk, "Caches & temp files", "3 items, moved to the Trash", "sparkles", 9 * GB, false),
         step(K::installers, "Used installers in Downloads", "2 .dmg / .pkg files", "shippingbox", 3 * GB, false)},
        &host);

    struct Case
    {
        const char *name;
        QVariantMap settings;
        QSize size;
        std::function<void()> setup;
    };
    // Goes through the input field, so a real reply becomes pending and the typing dots appear.
    // The two helpers below only add finished messages.
    auto question = [this](const QString &text) {
        type(text);
        pressReturn();
    };
    auto reply = [](const QString &text, QObject *withPlan, QList<AssistantAction> actions) {
        AssistantMessage m;
        m.text = text;
        // The message points at a plan owned by this test. The case after "plan" clears the
        // conversation, so no message refers to it any more when the test body ends.
        m.plan = withPlan;
        m.actions = actions;
        assistant().messages()->append(m);
    };
    auto user = [](const QString &text) {
        AssistantMessage m;
        m.fromUser = true;
        m.text = text;
        assistant().messages()->append(m);
    };
    const QList<AssistantAction> buttons{
        AssistantAction::make(AssistantAction::Kind::scan, QStringLiteral("Start Scan"),
                              QStringLiteral("magnifyingglass")),
        AssistantAction::make(AssistantAction::Kind::release, QStringLiteral("Check Busy Apps"),
                              QStringLiteral("bolt.badge.checkmark")),
        AssistantAction::make(AssistantAction::Kind::feedback, QStringLiteral("Send Feedback"),
                              QStringLiteral("bubble.left.and.text.bubble.right")),
    };
    // Each setup runs after the page has loaded, so its messages follow the greeting. An empty
    // setup shows the greeting and chips alone.
    const Case cases[] = {
        {"first-visit", {}, QSize(900, 640), [] {}},
        {"chips-940", {}, QSize(940, 640), [] {}},
        {"conversation",
         {},
         QSize(900, 640),
         [&] {
             user(QStringLiteral("Why is my fan always on?"));
             reply(QStringLiteral("Things look calm right now. Occasional lag is often a nearly full disk or too many "
                                  "startup items — I can check those."),
                   nullptr, buttons);
         }},
        {"thinking", {}, QSize(900, 640), [&] { question(QStringLiteral("What can you do?")); }},
        {"plan",
         {},
         QSize(900, 760),
         [&] {
             user(QStringLiteral("Free up 20 GB for me"));
             reply(QStringLiteral("I put together a plan that can free about 12 GB. That's 8 GB short of 20 GB — the "
                                  "rest is likely your own big files; check the Space Map. Tick what you want and "
                                  "press Start — anything moved to the Trash can be undone."),
                   &plan, {});
         }},
        {"long",
         {},
         QSize(900, 640),
         [&] {
             user(QStringLiteral("What should I take care of?"));
             QString text = QStringLiteral("From the last checkup, worth doing now:");
             // Six long findings make one bubble taller than usual, with wrapped lines and line
             // breaks of its own.
             for (int i = 1; i <= 6; ++i)
                 text += QStringLiteral("\n%1. A finding with a long explanation that has to wrap over more than one "
                                        "line of the bubble without being cut anywhere")
                             .arg(i);
             reply(text, nullptr, buttons);
         }},
        {"night",
         {{"theme", QStringLiteral("night")}},
         QSize(900, 640),
         [&] {
             user(QStringLiteral("Is my battery healthy?"));
             reply(QStringLiteral("Battery health 91%, 212 cycles (rated for about 1000). It's in good shape."),
                   nullptr, buttons);
         }},
        {"scale-1.4",
         {{"textScale", 1.4}},
         QSize(900, 640),
         [&] {
             user(QStringLiteral("Is my battery healthy?"));
             reply(QStringLiteral("Battery health 91%, 212 cycles (rated for about 1000). It's in good shape."),
                   nullptr, buttons);
         }},
    };
    for (const char *lang : {"en", "zh"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.name);
            // Fresh settings for each case, so the night theme and the larger text do not carry
            // over into the next picture.
            Defaults::useMemoryBackend();
            Defaults::shared().setValue("language", QString::fromLatin1(lang));
            for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
                Defaults::shared().setValue(it.key(), it.value());
            // The "thinking" case leaves its reply pending. It lands here and is cleared with the
            // rest, or it would turn up in the picture that follows.
            clock.advance(AssistantModel::replyPauseMs);
            assistant().replyPause().check();
            assistant().messages()->clear();
            ASSERT_NE(load(c.size), nullptr);
            c.setup();
            SceneItems::settle();
            // Rows fade in; the picture waits until every one is fully shown.
            EXPECT_TRUE(QTest::qWaitFor(
                [this] {
                    // The spring has to be at rest as well, or the chips could be caught half
                    // faded.
                    if (!settled())
                        return false;
                    for (QQuickItem *row : allNamed(harness.root(), QStringLiteral("messageRow")))
                        if (row->opacity() < 1)
                            return false;
                    return true;
                },
                20000));
            // One folder for each language, with the case as the picture's name, as in "en" and
            // "first-visit".
            SceneItems::savePicture(harness.window(), folder + '/' + lang, QString::fromLatin1(c.name));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
            // Emptied after each picture, so a warning is reported only for the case that caused
            // it.
            harness.clearWarnings();
        }
    }
}

TEST_F(AssistantViewTest, ReplyButtonsOpenPagesEjectAndRunTheCheckup)
{
    // A separate assistant is connected here, which leaves the shared one out of this wiring. The
    // navigation and the checkup are still the shared ones.
    AssistantModel buttons{nullptr};
    Navigation &navigation = Navigation::shared();
    CheckupModel &checkup = CheckupModel::shared();
    ShellWiring::connectAssistant(buttons, navigation, WindowState::shared(), checkup, ExternalDrives::shared());

    // Where the window goes for the Space Map and the journal.
    navigation.navigate(QStringLiteral("diskMap"));
    const Page spaceMap = navigation.page();
    navigation.navigate(QStringLiteral("journal"));
    const Page journal = navigation.page();

    // A drive unplugged meanwhile: the Space Map only.
    navigation.navigate(QStringLiteral("dashboard"));
    AssistantAction eject =
        AssistantAction::make(AssistantAction::Kind::eject, QStringLiteral("Eject"), QStringLiteral("eject"));
    // A path inside the temporary home where this test has put no drive, so there is nothing to
    // eject.
    eject.url = QUrl::fromLocalFile(home.filePath(QStringLiteral("Volumes/Gone")));
    buttons.perform(eject.toVariant());
    EXPECT_EQ(navigation.page(), spaceMap);

    // A page button.
    buttons.perform(AssistantAction::forPage(QStringLiteral("journal"), nullptr).toVariant());
    EXPECT_EQ(navigation.page(), journal);

    // The scan button: the Overview with a checkup running.
    QSignalSpy completed(&checkup, &CheckupModel::checkupCompleted);
    buttons.perform(AssistantAction::make(AssistantAction::Kind::scan, QStringLiteral("Run Checkup"),
                                          QStringLiteral("magnifyingglass"))
                        .toVariant());
    EXPECT_EQ(navigation.page().rawValue(), QStringLiteral("dashboard"));
    EXPECT_TRUE(checkup.running() || !completed.isEmpty());
    // Waits for the end because the checkup is shared and the temporary home goes away with this
    // test. Left running, it would go on into the next one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty() && !checkup.running(); }, 120000));
}
