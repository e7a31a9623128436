/*
 * Measures the current stretch of work and remembers when a coding application was last seen. The
 * stretch begins at the process start and, once start has connected the signals, begins again at
 * each return to the machine. Callers supply the time to be judged; the reminder level reached by
 * then is compared with the last one given out, so the work start and that level have to be reset
 * together.
 */
#include "mascot/PemmoRhythm.h"

#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "platform/session/SessionResume.h"
#include "platform/windows/FrontmostApplication.h"

#include <QFile>
#include <QSet>
#include <cmath>
#include <unistd.h>

namespace {

// Not owned, and handed out by reference, so it has to be reset before the object it points to is
// destroyed.
PemmoRhythm *g_testing = nullptr;

// Seconds since the machine booted, from /proc/uptime.
std::optional<double> uptimeSeconds()
{
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // The file holds two numbers separated by a blank, and the first is the uptime: "5000.25
    // 9000.10" gives 5000.25.
    const double value = file.readAll().split(' ').value(0).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

PemmoRhythm &PemmoRhythm::shared()
{
    if (g_testing)
        return *g_testing;
    // Created on the first call that finds no test instance; it follows no signals until start is
    // called.
    static PemmoRhythm rhythm(processStart(), platform::SessionResume::shared(),
                              platform::FrontmostApplication::shared());
    return rhythm;
}

void PemmoRhythm::setForTesting(PemmoRhythm *rhythm)
{
    g_testing = rhythm;
}

PemmoRhythm::PemmoRhythm(const QDateTime &workStart, platform::SessionResume &resume,
                         platform::FrontmostApplication &front, QObject *parent)
    : QObject(parent)
    , m_workStart(workStart)
    , m_resume(resume)
    , m_front(front)
{
}

void PemmoRhythm::start()
{
    // A second run would connect every signal twice.
    if (m_started)
        return;
    m_started = true;
    m_observers << connect(&m_resume, &platform::SessionResume::resumed, this, &PemmoRhythm::resetNow);
    // Leaving a coding application counts as coding up to that moment.
    m_observers << connect(&m_front, &platform::FrontmostApplication::activated, this,
                           [this](const QString &bundleId) { noteActivation(bundleId); });
    m_observers << connect(&m_front, &platform::FrontmostApplication::deactivated, this,
                           [this](const QString &bundleId) { noteActivation(bundleId); });
    // The application in front may have been activated before the connections existed, so it is
    // marked here.
    if (isCodingApp(m_front.bundleId()))
        m_lastCoding = Clock::shared().now();
}

std::optional<int> PemmoRhythm::dueBreak(const QDateTime &date)
{
    const double elapsed = double(m_workStart.msecsTo(date)) / 1000.0;
    const int level = breakLevel(elapsed);
    // At 100 minutes the level is 1 and 100 is returned; at 120 it is still 1 and nothing comes;
    // at 150 it is 2. A first call after four hours returns just one reminder and passes over the
    // lower levels.
    if (m_reminded >= level)
        return std::nullopt;
    // Asking uses the reminder up, so a caller that drops the result gets no second one for this
    // level.
    m_reminded = level;
    return int(elapsed / 60.0);
}

bool PemmoRhythm::codingLately(const QDateTime &date) const
{
    if (!m_lastCoding)
        return false;
    // The application in front counts however old the mark is. Otherwise the limit is 1,200,000
    // ms, and exactly 20 minutes is already too long.
    return isCodingApp(m_front.bundleId()) || m_lastCoding->msecsTo(date) < 1200 * 1000;
}

void PemmoRhythm::resetSession(const QDateTime &date)
{
    m_workStart = date;
    // If an old level of 3 remained, the new stretch would stay silent until level 4, at 270
    // minutes.
    m_reminded = 0;
}

void PemmoRhythm::resetNow()
{
    resetSession(Clock::shared().now());
}

bool PemmoRhythm::noteActivation(const QString &bundleId)
{
    // Other applications leave the earlier mark in place, so a short switch away does not end the
    // coding time.
    if (!isCodingApp(bundleId))
        return false;
    m_lastCoding = Clock::shared().now();
    return true;
}

bool PemmoRhythm::isCodingApp(const QString &bundleId)
{
    if (bundleId.isEmpty())
        return false;
    // The entries must be in lower case, because the identifier is lowered before the lookup.
    static const QSet<QString> known{
        "com.apple.dt.xcode",
        "com.microsoft.vscode",
        "com.microsoft.vscodeinsiders",
        "com.todesktop.230313mzl4w4u92",
        "com.apple.terminal",
        "com.googlecode.iterm2",
        "dev.warp.warp-stable",
        "dev.zed.zed",
        "com.mitchellh.ghostty",
        "com.exafunction.windsurf",
        "com.vscodium",
        "com.panic.nova",
        "com.barebones.bbedit",
        "net.kovidgoyal.kitty",
        "io.alacritty",
        "com.github.wez.wezterm",
        "com.trae.app",
        "com.sublimetext.4",
        "com.sublimetext.3",
    };
    const QString id = bundleId.toLower();
    // The prefixes cover whole families, so "com.jetbrains.pycharm" matches without an entry of
    // its own.
    return known.contains(id) || id.startsWith(QLatin1String("com.jetbrains."))
           || id.startsWith(QLatin1String("com.google.android.studio"));
}

int PemmoRhythm::breakLevel(double seconds)
{
    if (seconds < 5400)
        return 0;
    // 5400 s gives 1, 8999 s still 1, and 9000 s gives 2.
    return int(std::floor((seconds - 5400) / 3600)) + 1;
}

QString PemmoRhythm::breakLine(int minutes, bool late)
{
    QString en;
    QString zh;
    // 45 becomes "45m", 120 becomes "2h" and 150 becomes "2h 30m"; the Chinese text is split the
    // same way.
    if (minutes < 60) {
        en = QStringLiteral("%1m").arg(minutes);
        zh = QStringLiteral("%1 分钟").arg(minutes);
    } else if (minutes % 60 == 0) {
        en = QStringLiteral("%1h").arg(minutes / 60);
        zh = QStringLiteral("%1 小时").arg(minutes / 60);
    } else {
        en = QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
        zh = QStringLiteral("%1 小时 %2 分钟").arg(minutes / 60).arg(minutes % 60);
    }
    if (late)
        return Lang::pick(QStringLiteral("熬了 ") + zh + QStringLiteral(" 了，喝口水，眼睛也歇一歇"),
                          en + QStringLiteral(" straight this late — sip some water, rest your eyes"));
    return Lang::pick(QStringLiteral("已经连续用了 ") + zh + QStringLiteral("啦，喝口水、起来走走吧～"),
                      en + QStringLiteral(" nonstop! Grab some water and stretch~"));
}

QDateTime PemmoRhythm::processStart()
{
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot;
    // the command name (field 2) may hold blanks, so count after its ')'.
    const QDateTime now = Clock::shared().now();
    QFile file(QStringLiteral("/proc/self/stat"));
    const std::optional<double> uptime = uptimeSeconds();
    if (!uptime || !file.open(QIODevice::ReadOnly))
        return now;
    const QByteArray stat = file.readAll();
    // The last bracket is taken because the command name may contain one itself.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return now;
    // Skips the bracket and the blank after it; an empty first item would shift all the indexes by
    // one.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After ')' the fields start at field 3, so field 22 is at index 19.
    bool ok = false;
    // With too few fields the value is empty, the conversion fails and the current time is
    // returned.
    const double ticks = fields.value(19).toDouble(&ok);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!ok || perSecond <= 0)
        return now;
    // An uptime of 5000 s and 480000 ticks at 100 per second give an age of 200 s. A negative age
    // would put the start in the future, so the current time is used instead.
    const double age = *uptime - ticks / double(perSecond);
    return age >= 0 ? now.addMSecs(-qint64(age * 1000)) : now;
}

#include "moc_PemmoRhythm.cpp"
