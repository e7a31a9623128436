#include "overview/AssistantModel.h"

#include "foundation/CareLog.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalNotes.h"
#include "foundation/Lang.h"
#include "foundation/Telemetry.h"
#include "overview/AssistantLive.h"
#include "overview/AssistantLiveReplies.h"
#include "overview/AssistantReplies.h"
#include "overview/CareReport.h"
#include "overview/Journal.h"

#include <QPointer>

AssistantModel::AssistantModel(QObject *parent)
    : QObject(parent)
{
    connect(&m_pause, &ClockTimer::timeout, this, [this] {
        if (!m_pending)
            return;
        m_messages.append(*std::exchange(m_pending, std::nullopt));
        setThinking(false);
        emit replied();
    });
}

AssistantModel &AssistantModel::shared()
{
    static AssistantModel *instance = new AssistantModel(nullptr);
    return *instance;
}

AssistantModel *AssistantModel::create(QQmlEngine *, QJSEngine *)
{
    AssistantModel *model = &shared();
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void AssistantModel::setThinking(bool thinking)
{
    if (m_thinking == thinking)
        return;
    m_thinking = thinking;
    emit thinkingChanged();
}

void AssistantModel::send(const QString &text)
{
    const QString question = text.trimmed();
    if (question.isEmpty() || m_thinking)
        return;
    AssistantMessage asked;
    asked.fromUser = true;
    asked.text = question;
    m_messages.append(asked);
    CareLog::bump(CareLog::Counter::assistantQuestions, 1, Clock::shared().now());
    Telemetry::shared().track(QStringLiteral("assistant_ask"));
    setThinking(true);

    if (AssistantReplies::isFeedbackQuestion(question)) {
        reply(AssistantReplies::feedback());
        return;
    }
    QPointer<AssistantModel> self(this);
    m_classifier.route(question, [self, question](AssistantIntent intent) {
        if (!self)
            return;
        emit self->routed(intent);
        QFuture<AssistantMessage> answer = self->answerLater(intent, question);
        // A reply that needs no reading starts its pause at once.
        if (answer.isFinished() && answer.resultCount() > 0) {
            self->reply(answer.result());
            return;
        }
        answer.then(qApp, ifAlive(self.data(), [self](const AssistantMessage &message) { self->reply(message); }));
    });
}

void AssistantModel::greetIfEmpty()
{
    if (m_messages.count() > 0)
        return;
    AssistantMessage greeting;
    greeting.text = Lang::pick("嗨，我是Pemmo～ 用大白话问我就行，比如「为什么这么卡」「空间怎么又满了」。我会看看这台 "
                               "Mac 的实际情况再回答你。",
                               "Hi, I'm Pemmo! Ask me in plain words, like \"why is it so slow\" or \"why is my disk "
                               "full\". I'll check your Mac before answering.");
    m_messages.append(greeting);
}

void AssistantModel::reset()
{
    m_messages.clear();
    greetIfEmpty();
}

void AssistantModel::perform(const QVariantMap &action)
{
    const QString kind = action.value(QStringLiteral("kind")).toString();
    if (kind == AssistantAction::kindName(AssistantAction::Kind::page))
        emit navigateRequested(action.value(QStringLiteral("page")).toString());
    else if (kind == AssistantAction::kindName(AssistantAction::Kind::scan))
        emit checkupRequested();
    else if (kind == AssistantAction::kindName(AssistantAction::Kind::release))
        emit releaseRequested();
    else if (kind == AssistantAction::kindName(AssistantAction::Kind::eject))
        emit ejectRequested(action.value(QStringLiteral("url")).toUrl());
    else if (kind == AssistantAction::kindName(AssistantAction::Kind::feedback))
        emit feedbackRequested();
}

AssistantMessage AssistantModel::answer(AssistantIntent intent, const QString &) const
{
    if (std::optional<AssistantMessage> message = AssistantReplies::fixed(intent, m_pages))
        return *message;
    const QDateTime now = Clock::shared().now();
    if (intent == AssistantIntent::report) {
        const CareReport report = CareReport::build(CareReport::Period::week, now, CleanHistory::load());
        AssistantMessage message;
        message.text = CareReport::summary(report)
                       + Lang::pick("。我把这周做的事整理成了卡片，可以保存或分享。",
                                    ". I've put this week together as a card you can save or share.");
        message.actions << AssistantAction::forPage(QStringLiteral("weeklyReport"), m_pages);
        return message;
    }
    if (intent == AssistantIntent::journal) {
        // What was done in the last 7 × 24 hours, and what of it the Trash still holds.
        const QDateTime since = now.addSecs(-7 * 24 * 3600);
        int done = 0;
        int undoable = 0;
        for (const TimelineItem &item : Journal::timeline(CleanHistory::load(), Journal::load())) {
            if (item.date() <= since)
                continue;
            ++done;
            if (item.isClean() && item.record().undo && !item.record().undo->isEmpty()
                && !item.record().undone.value_or(false))
                ++undoable;
        }
        AssistantMessage message;
        if (done == 0)
            message.text = Lang::pick("这一周我还没替你做过什么。以后做的每件事都会记下来，移进废纸篓的都能放回去。",
                                      "I haven't done anything for you this week. Everything I do gets recorded, and "
                                      "anything moved to the Trash can be put back.");
        else if (Lang::isEnglish())
            message.text =
                QStringLiteral("I did %1 things for you this week").arg(done)
                + (undoable > 0
                       ? QStringLiteral("; %1 clean-ups are still in the Trash and can be undone.").arg(undoable)
                       : QStringLiteral("."));
        else
            message.text =
                QString::fromUtf8("这一周我替你做了 %1 件事").arg(done)
                + (undoable > 0 ? QString::fromUtf8("，其中 %1 次清理的文件还在废纸篓里，随时可以撤回。").arg(undoable)
                                : QString::fromUtf8("。"));
        message.actions << AssistantAction::forPage(QStringLiteral("journal"), m_pages);
        return message;
    }
    // The replies built from readings come through answerLater; without
    // readings they offer what a question the assistant cannot place gets.
    return *AssistantReplies::fixed(AssistantIntent::unknown, m_pages);
}

QFuture<AssistantMessage> AssistantModel::answerLater(AssistantIntent intent, const QString &question)
{
    using I = AssistantIntent;
    namespace R = AssistantLiveReplies;
    if (!m_live)
        return QtFuture::makeReadyFuture(answer(intent, question));
    const AssistantPages *pages = m_pages;
    // A reading that never comes in (cancelled) still gets a reply: the one
    // for a question the assistant cannot place.
    const AssistantMessage fallback = answer(AssistantIntent::unknown, question);
    auto later = [this, fallback](auto future, auto build) {
        return future.then(qApp, ifAlive(this, build)).onCanceled(qApp, [fallback] { return fallback; });
    };
    switch (intent) {
    case I::freeUp:
        return later(m_live->freeUp(question),
                     [pages](const AssistantFacts::FreeUp &facts) { return R::freeUp(facts, pages); });
    case I::todo:
        return QtFuture::makeReadyFuture(R::todo(m_live->checkup(), pages));
    case I::slow:
        return later(m_live->activity(),
                     [pages](const AssistantFacts::Activity &facts) { return R::slow(facts, pages); });
    case I::space:
        return later(m_live->space(), [pages](const AssistantFacts::Space &facts) { return R::space(facts, pages); });
    case I::diskHealth:
        return later(m_live->diskWear(), [pages](const std::optional<AssistantFacts::DiskWear> &wear) {
            return R::diskHealth(wear, pages);
        });
    case I::battery:
        return later(m_live->battery(),
                     [pages](const std::optional<AssistantFacts::Battery> &facts) { return R::battery(facts, pages); });
    case I::startup:
        return later(m_live->launchItemCount(), [pages](int count) { return R::startup(count, pages); });
    case I::icloud:
        return later(m_live->cloud(), [pages](const AssistantFacts::Cloud &facts) { return R::icloud(facts, pages); });
    case I::drive:
        return later(m_live->drives(),
                     [pages](const QList<AssistantFacts::Drive> &drives) { return R::drive(drives, pages); });
    default:
        return QtFuture::makeReadyFuture(answer(intent, question));
    }
}

void AssistantModel::reply(const AssistantMessage &message)
{
    m_pending = message;
    m_pause.start(replyPauseMs);
}
