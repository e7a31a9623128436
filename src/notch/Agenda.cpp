#include "notch/Agenda.h"

#include "NotchLog.h"

#include "design/Haptics.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "notch/NotchController.h"
#include "platform/session/SessionResume.h"

#include <algorithm>

namespace {

constexpr qint64 kBehindSeconds = 43'200;
constexpr qint64 kAheadSeconds = 86'400;
constexpr qint64 kSoonSeconds = 600;
constexpr qint64 kLongestSleepSeconds = 900;
constexpr double kPeekSeconds = 3;

} // namespace

Agenda &Agenda::shared()
{
    static Agenda *instance = new Agenda(platform::makeCalendarStore(), NotchController::shared());
    return *instance;
}

Agenda::Agenda(std::unique_ptr<platform::CalendarStore> store, NotchController &notch, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_notch(notch)
{
    connect(&m_wake, &ClockTimer::timeout, this, &Agenda::fetchUpcoming);
    // Back from a sleep: a wake-up that fell in it comes now.
    connect(&platform::SessionResume::shared(), &platform::SessionResume::resumed, &m_wake, &ClockTimer::check);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == agendaEnabled.key())
            emit enabledChanged();
    });
    connect(m_store.get(), &platform::CalendarStore::changed, this, [this] {
        if (m_observing)
            fetchUpcoming();
    });
    // The calendar service answers some time after launch: a started agenda
    // then reads the answer as a new start would.
    connect(m_store.get(), &platform::CalendarStore::accessChanged, this, [this] {
        if (m_started)
            start();
        else
            refreshAuthorized();
    });
}

Agenda::~Agenda() = default;

QVariant Agenda::nextVariant() const
{
    if (!m_next)
        return {};
    return QVariantMap{{QStringLiteral("id"), m_next->id},
                       {QStringLiteral("title"), m_next->title},
                       {QStringLiteral("start"), m_next->start},
                       {QStringLiteral("end"), m_next->end}};
}

void Agenda::start()
{
    m_started = true;
    refreshAuthorized();
    if (!isEnabled() || !m_authorized || m_observing)
        return;
    m_observing = true;
    m_store->setWatching(true);
    fetchUpcoming();
}

void Agenda::stop()
{
    m_started = false;
    ++m_generation;
    m_wake.stop();
    if (m_observing) {
        m_observing = false;
        m_store->setWatching(false);
    }
    setNext(std::nullopt);
    setSoon(false);
}

void Agenda::requestAccess()
{
    const auto answered = [self = QPointer<Agenda>(this)] {
        if (!self)
            return;
        self->refreshAuthorized();
        if (self->m_authorized)
            self->start();
    };
    if (m_store->access() == platform::CalendarStore::Access::undetermined) {
        m_store->requestAccess(answered);
        return;
    }
    // The desktop's calendar service has no privacy pane: nothing opens then.
    m_store->openPrivacySettings();
    answered();
}

void Agenda::fetchUpcoming()
{
    if (!isEnabled() || !m_authorized)
        return;
    const QDateTime now = Clock::shared().now();
    const quint64 generation = m_generation;
    m_store->fetchEvents(
        now.addSecs(-kBehindSeconds), now.addSecs(kAheadSeconds),
        [self = QPointer<Agenda>(this), generation, now](const QList<platform::CalendarEvent> &events) {
            // A stop since the question makes the answer moot.
            if (self && self->m_generation == generation)
                self->received(events, now);
        });
}

QString Agenda::meetingId(const QString &identifier, const QDateTime &start)
{
    const double seconds = double(start.toMSecsSinceEpoch()) / 1000.0;
    QString number = QString::number(seconds, 'f', 3);
    // Written with a fractional part, without trailing zeros past the first.
    while (number.endsWith(QLatin1Char('0')) && !number.endsWith(QLatin1String(".0")))
        number.chop(1);
    return identifier + number;
}

std::optional<Agenda::Meeting> Agenda::pickNext(const QList<platform::CalendarEvent> &events, const QDateTime &now)
{
    std::optional<platform::CalendarEvent> first;
    for (const platform::CalendarEvent &event : events) {
        if (event.allDay || event.declined || event.end <= now)
            continue;
        if (!first || event.start < first->start)
            first = event;
    }
    if (!first)
        return std::nullopt;
    // The title shows on one line (the date card, the chips, the peek): the
    // line breaks and tabs a calendar may hold in it become single spaces.
    const QString oneLine = first->title.simplified();
    const QString title = oneLine.isEmpty() ? Lang::pick("未命名日程", "Untitled") : oneLine;
    return Meeting{meetingId(first->identifier, first->start), title, first->start, first->end};
}

void Agenda::received(const QList<platform::CalendarEvent> &events, const QDateTime &now)
{
    setNext(pickNext(events, now));
    qCInfo(lcNotch) << "agenda read" << events.size() << "events, next" << (m_next ? m_next->title : QString());
    schedule(now);
}

void Agenda::schedule(const QDateTime &now)
{
    m_wake.stop();
    QDateTime wake = now.addSecs(kLongestSleepSeconds);
    if (!m_next) {
        // Nothing within the next 24 hours: still look again in fifteen
        // minutes, so a meeting that comes into the window shows without
        // waiting for a change of the calendars.
        setSoon(false);
    } else {
        const Meeting meeting = *m_next;
        setSoon(meeting.start > now && now.secsTo(meeting.start) <= kSoonSeconds);
        if (meeting.start <= now && meeting.end > now)
            announce(meeting);
        for (const QDateTime &moment : {meeting.start.addSecs(-kSoonSeconds), meeting.start, meeting.end}) {
            if (moment > now && moment < wake)
                wake = moment;
        }
    }
    m_wakeAt = wake;
    m_wake.start(int(std::max<qint64>(now.msecsTo(wake), 0)));
}

void Agenda::announce(const Meeting &meeting)
{
    if (m_announcedID == meeting.id)
        return;
    m_announcedID = meeting.id;
    Haptics::shared()->levelChange();
    Toast toast;
    toast.symbol = QStringLiteral("calendar");
    toast.compose([title = meeting.title] {
        return std::pair{Lang::pick(QStringLiteral("会议开始：") + title, QStringLiteral("Starting: ") + title),
                         QString()};
    });
    m_notch.peek(toast, kPeekSeconds);
}

void Agenda::refreshAuthorized()
{
    const bool value = m_store->access() == platform::CalendarStore::Access::full;
    if (m_authorized == value)
        return;
    m_authorized = value;
    emit authorizedChanged();
}

void Agenda::setNext(const std::optional<Meeting> &meeting)
{
    if (m_next == meeting)
        return;
    m_next = meeting;
    emit nextChanged();
}

void Agenda::setSoon(bool value)
{
    if (m_soon == value)
        return;
    m_soon = value;
    emit soonChanged();
    // A meeting about to begin shows in the collapsed notch.
    if (m_soon)
        m_notch.makeView();
}

#include "moc_Agenda.cpp"
