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
    if (organizer.busy())
        return QtFuture::makeReadyFuture(0);
    organizer.setBusy(true);
    const QString root = organizer.root();
    const OrganizerJournal journal = organizer.journal();
    const QDateTime now = Clock::shared().now();
    return QtConcurrent::run([root, journal, now] {
               QString error;
               return FolderOrganizer::fileScreenshots(root, journal, now, error).value_or(0);
           })
        .then(qApp, ifAlive(&organizer, [&organizer](int n) {
                  if (n >= 1) {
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
                  organizer.setBusy(false);
                  return n;
              }));
}

#include "moc_ScreenshotAutoVesk.cpp"
