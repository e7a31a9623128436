/*
 * Runs the assistant's conversation: takes a question, finds its intent, gets the facts for it and
 * shows the reply after a short pause. A question goes from send() through the classifier to
 * answerLater(), which starts the reading and builds the message when it arrives; reply() then
 * holds the message until the pause timer puts it into the list. The thinking flag spans that
 * whole way and blocks further questions, so one pending slot is enough. Button presses come back
 * through perform(), which only emits signals for others to act on.
 */
#include "overview/AssistantModel.h"

#include "foundation/CareLog.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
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
#include <QtConcurrent>

AssistantModel::AssistantModel(QObject *parent)
    : QObject(parent)
{
    // The end of each question: the reply enters the list first, then thinking ends, so whoever
    // reacts to either signal already finds the message there. The slot is emptied before the
    // append, and a timeout with nothing pending does nothing.
    connect(&m_pause, &ClockTimer::timeout, this, [this] {
        if (!m_pending)
            return;
        m_messages.appendOwningPlan(*std::exchange(m_pending, std::nullopt));
        setThinking(false);
        emit replied();
    });
    // A greeting nobody has answered yet follows the language; a conversation
    // under way keeps the words it was held in.
    CoreSettings::language.onChanged(this, [this] {
        // Any question makes the list longer than one, so this matches the lone greeting only. The
        // reference points into the live list and must not be read after clear().
        const QList<AssistantMessage> &shown = m_messages.messages();
        if (shown.size() != 1 || shown.first().id != m_greeting)
            return;
        m_messages.clear();
        greetIfEmpty();
    });
}

AssistantModel &AssistantModel::shared()
{
    // Created on first use and never deleted, so it is not torn down among other static objects at
    // exit.
    static AssistantModel *instance = new AssistantModel(nullptr);
    return *instance;
}

AssistantModel *AssistantModel::create(QQmlEngine *, QJSEngine *)
{
    AssistantModel *model = &shared();
    // Without this the QML engine could take the shared object for its own and delete it.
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

// Blank text and questions sent while a reply is under way are dropped without a sign. An accepted
// question is shown and counted before it is routed, so feedback questions count too.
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

    // Recognised before the classifier runs, so it needs no intent and routed() is not emitted for
    // it.
    if (AssistantReplies::isFeedbackQuestion(question)) {
        reply(AssistantReplies::feedback());
        return;
    }
    // The classifier may answer after this object is gone, so the callback holds a guarded pointer
    // and checks it first.
    QPointer<AssistantModel> self(this);
    m_classifier.route(question, [self, question](AssistantIntent intent) {
        if (!self)
            return;
        emit self->routed(intent);
        // Fixed replies, the checkup and answers without live readings come back already finished.
        // A cancelled future is finished as well but has no result to take, which is why the
        // result count is tested next.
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
    // Remembered so that a language change can tell the greeting from a message of the
    // conversation.
    m_greeting = greeting.id;
    m_messages.append(greeting);
}

void AssistantModel::reset()
{
    m_messages.clear();
    greetIfEmpty();
}

// Expects the map that an action is turned into for the view. Page and eject actions carry a value
// along, the others only their kind; an unknown kind is ignored.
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

// The answer without live readings, given at once. Fixed replies win; report and journal are then
// built from the stores on the calling thread, and what remains gets the reply for unknown, which
// must therefore always exist.
AssistantMessage AssistantModel::answer(AssistantIntent intent, const QString &) const
{
    if (std::optional<AssistantMessage> message = AssistantReplies::fixed(intent, m_pages))
        return *message;
    const QDateTime now = Clock::shared().now();
    if (intent == AssistantIntent::report)
        return AssistantLiveReplies::report(CareReport::build(CareReport::Period::week, now, CleanHistory::load()),
                                            m_pages);
    if (intent == AssistantIntent::journal)
        return AssistantLiveReplies::journal(Journal::timeline(CleanHistory::load(), Journal::load()),
                                             CleanHistory::recordIDsInTrash(), now, m_pages);
    // The replies built from readings come through answerLater; without
    // readings they offer what a question the assistant cannot place gets.
    return *AssistantReplies::fixed(AssistantIntent::unknown, m_pages);
}

// Every path ends in a message: a ready one for what is at hand, or a reading with the builder
// that belongs to it. Builders run in the GUI thread, while slow reads stay off it.
QFuture<AssistantMessage> AssistantModel::answerLater(AssistantIntent intent, const QString &question)
{
    using I = AssistantIntent;
    namespace R = AssistantLiveReplies;
    // With no source of readings handed in, the immediate answer stands in for every intent.
    if (!m_live)
        return QtFuture::makeReadyFuture(answer(intent, question));
    const AssistantPages *pages = m_pages;
    // A reading that never comes in (cancelled) still gets a reply: the one
    // for a question the assistant cannot place.
    const AssistantMessage fallback = answer(AssistantIntent::unknown, question);
    // Ties a reading to its builder. A cancelled reading skips the builder and ends in the
    // fallback, so the thinking state is not left waiting; ifAlive ties the builder to this
    // model's lifetime.
    auto later = [this, fallback](auto future, auto build) {
        return future.then(qApp, ifAlive(this, build)).onCanceled(qApp, [fallback] { return fallback; });
    };
    switch (intent) {
    case I::freeUp:
        return later(m_live->freeUp(question),
                     [pages](const AssistantFacts::FreeUp &facts) { return R::freeUp(facts, pages); });
    case I::todo:
        return QtFuture::makeReadyFuture(R::todo(m_live->checkup(), pages));
    case I::journal: {
        // The stores and the Trash are read on a worker; the reply is built
        // back here.
        const QDateTime now = Clock::shared().now();
        // The worker captures nothing and returns both results as a pair, so it shares no state
        // with this object. The time was taken before the read, so a slow read does not shift the
        // week.
        return later(QtConcurrent::run([] {
                         return std::make_pair(Journal::timeline(CleanHistory::load(), Journal::load()),
                                               CleanHistory::recordIDsInTrash());
                     }),
                     [pages, now](const std::pair<QList<TimelineItem>, QSet<QUuid>> &read) {
                         return R::journal(read.first, read.second, now, pages);
                     });
    }
    case I::report: {
        // The history is read on a worker; the care log (the user defaults)
        // is read back here.
        const QDateTime now = Clock::shared().now();
        // Only the history comes from the worker; build() then combines it in the GUI thread with
        // the same moment.
        return later(QtConcurrent::run([] { return CleanHistory::load(); }),
                     [pages, now](const QList<CleanRecord> &history) {
                         return R::report(CareReport::build(CareReport::Period::week, now, history), pages);
                     });
    }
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
    // Intents that need no reading get their fixed reply here.
    default:
        return QtFuture::makeReadyFuture(answer(intent, question));
    }
}

// Does not show the message yet: it waits in the single slot until the timer fires. Fast and slow
// answers both pass through here, so even a ready reply shows the thinking state for a moment.
void AssistantModel::reply(const AssistantMessage &message)
{
    m_pending = message;
    m_pause.start(replyPauseMs);
}

#include "moc_AssistantModel.cpp"
