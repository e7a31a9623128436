#include "notch/FocusTimer.h"

#include "NotchLog.h"

#include "design/Haptics.h"
#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "foundation/Notifier.h"
#include "notch/NotchController.h"
#include "platform/desktop/SystemSound.h"
#include "platform/session/SessionResume.h"

namespace {

constexpr double kPeekSeconds = 3;

QString labelFor(FocusTimer::Kind kind)
{
    return kind == FocusTimer::Kind::pomodoro ? Lang::pick("番茄钟", "Pomodoro") : Lang::pick("倒计时", "Timer");
}

} // namespace

FocusTimer &FocusTimer::shared()
{
    static FocusTimer *instance = new FocusTimer(NotchController::shared(), Notifier::shared());
    return *instance;
}

FocusTimer::FocusTimer(NotchController &notch, Notifier &notifier, QObject *parent)
    : QObject(parent)
    , m_notch(notch)
    , m_notifier(notifier)
{
    connect(&m_wait, &ClockTimer::timeout, this, &FocusTimer::finish);
    // Back from a sleep: a session that ran out meanwhile ends now rather
    // than at the wait's next look at the clock, up to a minute later.
    connect(&platform::SessionResume::shared(), &platform::SessionResume::resumed, &m_wait, &ClockTimer::check);
}

QString FocusTimer::kindName() const
{
    return m_kind == Kind::pomodoro ? QStringLiteral("pomodoro") : QStringLiteral("countdown");
}

QString FocusTimer::label() const
{
    return labelFor(m_kind);
}

void FocusTimer::start(int minutes, Kind kind)
{
    m_wait.stop();
    setKind(kind);
    const QDateTime now = Clock::shared().now();
    const qint64 seconds = qint64(std::max(minutes, 0)) * 60;
    setStarted(now);
    setEnd(now.addSecs(seconds));
    Haptics::shared()->levelChange();
    qCInfo(lcNotch) << "focus session started" << kindName() << minutes;
    // The wait runs on boot time: a change of the wall clock does not move
    // the end, and the machine's sleep counts, so a session that ran out
    // while the lid was closed ends on waking rather than as much later as
    // the sleep lasted. A session of no minutes ends on the next turn.
    m_wait.start(int(seconds * 1000));
}

void FocusTimer::start(int minutes, const QString &kind)
{
    start(minutes, kind == QLatin1String("pomodoro") ? Kind::pomodoro : Kind::countdown);
}

void FocusTimer::stop()
{
    if (isRunning())
        qCInfo(lcNotch) << "focus session stopped";
    m_wait.stop();
    setStarted({});
    setEnd({});
}

void FocusTimer::finish()
{
    const Kind kind = m_kind;
    stop();
    platform::playSystemSound(QStringLiteral("complete"));
    Haptics::shared()->levelChange();
    Toast toast;
    toast.symbol = QStringLiteral("checkmark.circle.fill");
    toast.compose([kind] {
        const QString title = labelFor(kind) + Lang::pick(" 结束", " done");
        const QString message = kind == Kind::countdown ? Lang::pick("时间到了", "Time\u2019s up")
                                                        : Lang::pick("专注结束，起来活动 5 分钟吧",
                                                                     "Focus session done — take a 5-minute break");
        return std::pair{title, message};
    });
    m_notch.peek(toast, kPeekSeconds);
    m_notifier.post(toast.title, toast.detail);
}

void FocusTimer::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

void FocusTimer::setStarted(const QDateTime &value)
{
    if (m_started == value)
        return;
    m_started = value;
    emit startedChanged();
}

void FocusTimer::setEnd(const QDateTime &value)
{
    if (m_end == value)
        return;
    m_end = value;
    emit endChanged();
    // A running timer shows in the collapsed notch.
    if (isRunning())
        m_notch.makeView();
}

#include "moc_FocusTimer.cpp"
