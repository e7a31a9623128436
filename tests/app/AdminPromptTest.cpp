/*
 * Asks an administrator prompt questions and checks the future that each one returns. Requests
 * queue up: the oldest is shown, a reply settles it and brings the next one forward, and the
 * prompt closes when none is left. Installing the prompt puts a confirmation function in the
 * platform layer that feeds the same queue, and uninstalling or destroying it settles whatever is
 * open with "no". No window is involved; the tests read the prompt's texts and signals directly.
 */
#include "app/AdminPrompt.h"
#include "foundation/Defaults.h"
#include "support/Printers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Builds a request in which only the count and reason vary. A count of 0 means the question is not
// about items, and the prompt text then becomes the message.
platform::AdminRequest request(int itemCount, const QString &reason = QString())
{
    platform::AdminRequest r;
    r.script = QStringLiteral("true\n");
    r.prompt = QStringLiteral("Vesk needs administrator permission for this action");
    r.itemCount = itemCount;
    r.reason = reason;
    return r;
}

class AdminPromptTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue("language", QStringLiteral("en")); }
    void TearDown() override { Defaults::shared().remove("language"); }
};

} // namespace

TEST_F(AdminPromptTest, ShowsTheCountAndReasonAndAnswersTheFuture)
{
    // One row is one full round: ask, read the texts, reply, and see the prompt close.
    struct Case
    {
        const char *language;
        int itemCount;
        QString reason;
        bool agreed;
        QString title;
        QString message;
    };
    const QString why = QStringLiteral("They belong to another user.");
    // The rows cover plural and singular, a missing reason, which leaves just the first sentence,
    // and Chinese, where the two sentences join without a space. In the last row the reason is
    // given but not shown.
    const Case cases[] = {
        {"en", 2, why, true, "Administrator permission needed",
         "2 items need administrator permission. They belong to another user."},
        {"en", 1, why, false, "Administrator permission needed",
         "1 item needs administrator permission. They belong to another user."},
        {"en", 3, QString(), true, "Administrator permission needed", "3 items need administrator permission."},
        {"zh", 2, QStringLiteral("它们属于其他用户。"), false, "需要管理员权限",
         "2 项需要管理员权限。它们属于其他用户。"},
        // Not about items: the shell's own question.
        {"en", 0, why, true, "Administrator permission needed", request(0).prompt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.itemCount));
        Defaults::shared().setValue("language", QString::fromLatin1(c.language));
        // A new prompt for each row, so the signal count starts from zero: 1 after opening, 2
        // after closing.
        AdminPrompt prompt;
        QSignalSpy opened(&prompt, &AdminPrompt::openChanged);
        EXPECT_FALSE(prompt.isOpen());
        EXPECT_TRUE(prompt.message().isEmpty());

        const QFuture<bool> answer = prompt.ask(request(c.itemCount, c.reason));
        EXPECT_TRUE(prompt.isOpen());
        EXPECT_EQ(opened.count(), 1);
        EXPECT_EQ(prompt.title(), c.title);
        EXPECT_EQ(prompt.message(), c.message);
        EXPECT_FALSE(answer.isFinished());

        prompt.reply(c.agreed);
        // Checked before result(), which would block the test on an unanswered future.
        ASSERT_TRUE(answer.isFinished());
        EXPECT_EQ(answer.result(), c.agreed);
        EXPECT_FALSE(prompt.isOpen());
        EXPECT_EQ(opened.count(), 2);
        // A stray second answer changes nothing.
        prompt.reply(!c.agreed);
        EXPECT_EQ(opened.count(), 2);
    }
}

TEST_F(AdminPromptTest, RequestsWaitTheirTurnAndAreAnsweredInOrder)
{
    AdminPrompt prompt;
    const QFuture<bool> first = prompt.ask(request(2));
    const QFuture<bool> second = prompt.ask(request(5));
    // The count includes the request being shown, not only those behind it.
    EXPECT_EQ(prompt.waiting(), 2);
    EXPECT_TRUE(prompt.message().startsWith("2 items"));

    // Settles the first request alone. The prompt stays open and its message moves on to the
    // second, from "2 items" to "5 items".
    prompt.reply(true);
    ASSERT_TRUE(first.isFinished());
    EXPECT_TRUE(first.result());
    EXPECT_FALSE(second.isFinished());
    EXPECT_TRUE(prompt.isOpen());
    EXPECT_TRUE(prompt.message().startsWith("5 items"));

    prompt.reply(false);
    ASSERT_TRUE(second.isFinished());
    EXPECT_FALSE(second.result());
    EXPECT_FALSE(prompt.isOpen());
}

// The installed confirmation reaches the prompt; once the prompt is
// uninstalled or gone, every open or waiting request ends as "no" and the
// confirmation is cleared.
TEST_F(AdminPromptTest, UninstallOrDestructionAnswersNo)
{
    // Both ways of ending the prompt run through the same checks, each round with a prompt of its
    // own.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "uninstalled");
        auto prompt = std::make_unique<AdminPrompt>();
        prompt->install();
        // Keeps a copy of the function, since the platform's own is cleared when the prompt goes
        // and the copy is called once more afterwards.
        const platform::AdminConfirmation confirm = platform::adminConfirmation();
        ASSERT_TRUE(confirm);
        const QFuture<bool> shown = confirm(request(1));
        const QFuture<bool> waiting = confirm(request(2));
        EXPECT_EQ(prompt->waiting(), 2);

        if (destroy)
            prompt.reset();
        else
            prompt->uninstall();
        // The request on show and the one behind it must both end; a future left open would keep
        // its caller waiting for good.
        for (const QFuture<bool> &answer : {shown, waiting}) {
            ASSERT_TRUE(answer.isFinished());
            EXPECT_FALSE(answer.result());
        }
        EXPECT_FALSE(platform::adminConfirmation());
        // After an uninstall the prompt still exists and can be asked whether it is open. The late
        // call below is tried only once the prompt is destroyed.
        if (!destroy) {
            EXPECT_FALSE(prompt->isOpen());
            continue;
        }
        // A confirmation kept from before the prompt went answers no by itself.
        const QFuture<bool> late = confirm(request(1));
        ASSERT_TRUE(late.isFinished());
        EXPECT_FALSE(late.result());
    }
}
