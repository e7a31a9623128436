#pragma once

#include "foundation/ClockTimer.h"
#include "overview/AssistantClassifier.h"
#include "overview/AssistantMessageList.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <optional>

class AssistantLive;
class AssistantPages;

// The assistant's conversation and its send flow. A question is trimmed and
// dropped when blank or while a reply is pending; otherwise it shows as a
// bubble, counts in the care log and the usage events, and is answered: the
// feedback words get the feedback reply, anything else is routed to an
// intent (keyword rules, then the on-device model) and answered for it. Each
// reply shows 0.35 s after it is ready, on the monotonic clock. Nothing
// leaves the machine. Main thread; the GUI thread never waits.
class AssistantModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Assistant)
    QML_SINGLETON
    Q_PROPERTY(AssistantMessageList *messages READ messages CONSTANT)
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
public:
    static constexpr int replyPauseMs = 350;

    // No default argument: QML of Qt 6.4 would make a second instance with a
    // default constructor instead of asking create() for the shared one.
    explicit AssistantModel(QObject *parent);
    static AssistantModel &shared();
    static AssistantModel *create(QQmlEngine *, QJSEngine *);

    AssistantMessageList *messages() { return &m_messages; }
    bool thinking() const { return m_thinking; }

    // The window's page titles and symbols for page buttons (not owned).
    void setPages(const AssistantPages *pages) { m_pages = pages; }
    const AssistantPages *pages() const { return m_pages; }
    // What the live replies read (not owned); without it they answer as for
    // a question the assistant cannot place.
    void setLive(AssistantLive *live) { m_live = live; }
    AssistantLive *live() const { return m_live; }

    Q_INVOKABLE void send(const QString &text);
    // The greeting, when the conversation is empty. While it is all the
    // conversation holds, a change of language greets again in the new one.
    Q_INVOKABLE void greetIfEmpty();
    // Start Over: an empty conversation, then the greeting. A reply still
    // pending arrives after it.
    Q_INVOKABLE void reset();

    // A reply button pressed (AssistantAction::toVariant): the window does
    // what it asks, through the requests below.
    Q_INVOKABLE void perform(const QVariantMap &action);

    // The reply for an intent, in the language of the moment: those that need
    // no reading of the machine at once, the live ones when their readings
    // are in (on the GUI thread, never waiting on it).
    QFuture<AssistantMessage> answerLater(AssistantIntent intent, const QString &question);
    // The replies that need no reading that takes time.
    AssistantMessage answer(AssistantIntent intent, const QString &question) const;

    // The waits, for tests that move the clock.
    AssistantClassifier &classifier() { return m_classifier; }
    ClockTimer &replyPause() { return m_pause; }

signals:
    void thinkingChanged();
    // The intent a question was routed to (none for the feedback words).
    void routed(AssistantIntent intent);
    void replied();
    // What reply buttons ask of the window.
    void navigateRequested(const QString &page);
    void checkupRequested();
    void releaseRequested();
    void ejectRequested(const QUrl &volume);
    void feedbackRequested();

private:
    void setThinking(bool thinking);
    void reply(const AssistantMessage &message);

    AssistantMessageList m_messages;
    AssistantClassifier m_classifier;
    ClockTimer m_pause;
    std::optional<AssistantMessage> m_pending;
    const AssistantPages *m_pages = nullptr;
    AssistantLive *m_live = nullptr;
    QUuid m_greeting;
    bool m_thinking = false;
};
