/*
 * Repeats a timed wait and, at each timeout, runs one filing pass. The saved setting decides
 * whether the wait may start, while the timer tells whether the loop is running. A pass goes from
 * fileNow into fileNowExplained, which raises the organizer's busy flag, moves the files on a pool
 * thread, then returns to the application's thread to record the outcome and lower the flag. The
 * loop works on the shared organizer; a direct caller passes the one it wants.
 */
#include "organizer/ScreenshotAutoVesk.h"

#include "foundation/CareLog.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "organizer/FolderOrganizer.h"
#include "organizer/OrganizerSettings.h"

#include <QCoreApplication>
#include <QtConcurrent>

ScreenshotAutoVesk &ScreenshotAutoVesk::shared()
{
    static ScreenshotAutoVesk *filer = new ScreenshotAutoVesk;
    return *filer;
}

ScreenshotAutoVesk::ScreenshotAutoVesk(QObject *parent)
    : QObject(parent)
    , m_timer(new ClockTimer(ClockTimer::Basis::boot, this))
{
    connect(m_timer, &ClockTimer::timeout, this, [this] {
        // The next wait starts now; a pass still running when the loop is
        // stopped finishes, and a stopped loop never files again.
        m_timer->start(kIntervalMs);
        fileNow(FolderOrganizer::shared()).then(qApp, ifAlive(this, [this](int count) { emit passFinished(count); }));
    });
}

bool ScreenshotAutoVesk::isEnabled()
{
    return OrganizerSettings::autoVeskScreenshots.get();
}

void ScreenshotAutoVesk::setEnabled(bool on)
{
    // Compared before the new value is stored; afterwards the two would match and the signal would
    // never be sent.
    const bool changed = on != isEnabled();
    OrganizerSettings::autoVeskScreenshots.set(on);
    if (on)
        start();
    else
        stop();
    if (changed)
        emit enabledChanged();
}

void ScreenshotAutoVesk::start()
{
    if (!isEnabled())
        return;
    m_timer->start(kIntervalMs);
}

void ScreenshotAutoVesk::stop()
{
    m_timer->stop();
}

bool ScreenshotAutoVesk::running() const
{
    return m_timer->isActive();
}

QFuture<int> ScreenshotAutoVesk::fileNow(FolderOrganizer &organizer)
{
    return fileNowExplained(organizer).then([](const std::pair<int, QString> &outcome) { return outcome.first; });
}

QFuture<std::pair<int, QString>> ScreenshotAutoVesk::fileNowExplained(FolderOrganizer &organizer)
{
    // Nothing between this check and setBusy returns to the event loop, so two calls on the same
    // thread can't both start a pass.
    if (organizer.busy())
        return QtFuture::makeReadyFuture(
            std::pair{0, Lang::pick(QStringLiteral("桌面收纳正在整理，稍后再试"),
                                    QStringLiteral("Desktop Vesk is busy — try again in a moment"))});
    organizer.setBusy(true);
    // Taken here so that the worker uses its own copies and doesn't touch the organizer from
    // another thread.
    const QString root = organizer.root();
    const OrganizerJournal journal = organizer.journal();
    const QDateTime now = Clock::shared().now();
    return QtConcurrent::run([root, journal, now] {
               QString error;
               const std::optional<int> moved = FolderOrganizer::fileScreenshots(root, journal, now, error);
               // A failure and a pass with nothing due both give 0; only the text tells them
               // apart.
               return std::pair{moved.value_or(0), moved ? QString() : error};
           })
        .then(qApp, ifAlive(&organizer, [&organizer](const std::pair<int, QString> &outcome) {
                  const int n = outcome.first;
                  if (n >= 1) {
                      // The files have already moved by now, so a failed reload doesn't change the
                      // outcome.
                      QString ignored;
                      organizer.reloadHistory(ignored);
                      const QDateTime when = Clock::shared().now();
                      CareLog::bump(CareLog::Counter::screenshotsTidied, n, when);
                      JournalEntry::record(Lang::counted(n, "自动收好了 %1 张截图", "Auto-filed %1 screenshot",
                                                         "Auto-filed %1 screenshots"),
                                           QStringLiteral("camera.viewfinder"),
                                           Lang::pick("可以在桌面收纳里一键撤销", "Undo anytime in Desktop Vesk"),
                                           QStringLiteral("desktopVesk"), when);
                  }
                  // Reached after a reported failure and after zero moves too; if the flag stayed
                  // up, later passes would be turned away as busy.
                  organizer.setBusy(false);
                  return outcome;
              }));
}

#include "moc_ScreenshotAutoVesk.cpp"
