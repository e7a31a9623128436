/*
 * Turns the updater's state into the icon, title, tint and help text of a button, and turns clicks
 * into a check or the update prompt. The updater's changed signal runs followPhase, which decides
 * whether an outcome is on display, and then the model emits its own changed. The texts are worked
 * out at each call from the updater, m_compact and m_showResult. An up-to-date or failed result
 * shows for a limited time, after which icon, title and tint ignore it although the updater's
 * phase may be unchanged.
 */
#include "product/SidebarUpdateButtonModel.h"

#include "foundation/AppVersion.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Lang.h"
#include "product/Updater.h"

using Phase = Updater::Phase;

namespace {

// In milliseconds, so an outcome stays up for 4 seconds.
constexpr int resultMs = 4000;

} // namespace

SidebarUpdateButtonModel::SidebarUpdateButtonModel(QObject *parent)
    : SidebarUpdateButtonModel(Updater::shared(), parent)
{
}

SidebarUpdateButtonModel::SidebarUpdateButtonModel(Updater &updater, QObject *parent)
    : QObject(parent)
    , m_updater(&updater)
    , m_resultTimer(new ClockTimer(this))
{
    m_resultTimer->setObjectName(QStringLiteral("updateResultTimer"));
    connect(&updater, &Updater::changed, this, &SidebarUpdateButtonModel::updaterChanged);
    // Only the flag drops; the updater's phase is left alone, so helpText can still give the
    // failure after its icon has gone.
    connect(m_resultTimer, &ClockTimer::timeout, this, [this] {
        m_showResult = false;
        emit changed();
    });
    // The signal reports later changes only, so the phase the updater is already in is taken up
    // here.
    followPhase();
}

SidebarUpdateButtonModel::~SidebarUpdateButtonModel() = default;

void SidebarUpdateButtonModel::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    emit changed();
}

void SidebarUpdateButtonModel::updaterChanged()
{
    followPhase();
    emit changed();
}

// A change of the phase (a new download fraction too) ends the running
// display; an outcome starts a new one.
void SidebarUpdateButtonModel::followPhase()
{
    if (!m_updater)
        return;
    const int phase = int(m_updater->phase());
    const double progress = m_updater->progress();
    // Without this return, a changed signal with the same phase and progress, arriving 3 seconds
    // into a result, would restart the timer and stretch the display to 7 seconds.
    if (phase == m_seenPhase && progress == m_seenProgress)
        return;
    m_seenPhase = phase;
    m_seenProgress = progress;
    m_resultTimer->stop();
    m_showResult = m_updater->phase() == Phase::upToDate || m_updater->phase() == Phase::failed;
    if (m_showResult)
        m_resultTimer->start(resultMs);
}

bool SidebarUpdateButtonModel::checking() const
{
    return m_updater && m_updater->phase() == Phase::checking;
}

bool SidebarUpdateButtonModel::emphasised() const
{
    return m_updater && m_updater->availableUpdate();
}

// The order of the tests is the priority: a running check hides an available update, which in turn
// hides a result. With none of these, only the compact form has an icon.
QString SidebarUpdateButtonModel::icon() const
{
    if (!m_updater)
        return {};
    if (checking())
        return QStringLiteral("spinner");
    if (m_updater->availableUpdate())
        return QStringLiteral("arrow.down.circle.fill");
    if (m_showResult && m_updater->phase() == Phase::upToDate)
        return QStringLiteral("checkmark.circle.fill");
    if (m_showResult && m_updater->phase() == Phase::failed)
        return QStringLiteral("exclamationmark.triangle.fill");
    return m_compact ? QStringLiteral("info.circle") : QString();
}

QString SidebarUpdateButtonModel::title() const
{
    if (!m_updater)
        return {};
    if (checking())
        return Lang::pick("检查中", "Checking");
    // Tested before availableUpdate, so that when both are true the button offers the restart and
    // not the update.
    if (m_updater->isReady())
        return Lang::pick("重启更新", "Restart to Update");
    // The version is read from latest() unchecked, so availableUpdate has to be true only while
    // latest() holds a value.
    if (m_updater->availableUpdate())
        return Lang::pick("更新 ", "Update ") + m_updater->latest()->version;
    if (m_showResult && m_updater->phase() == Phase::upToDate)
        return Lang::pick("已是最新", "Up to date");
    if (m_showResult && m_updater->phase() == Phase::failed)
        return Lang::pick("检查失败", "Failed");
    return u'v' + Bundle::shortVersion(m_updater->bundleInfo());
}

QString SidebarUpdateButtonModel::tint() const
{
    if (m_updater && m_updater->availableUpdate())
        return QStringLiteral("accent");
    if (m_showResult && m_updater->phase() == Phase::upToDate)
        return QStringLiteral("green");
    if (m_showResult && m_updater->phase() == Phase::failed)
        return QStringLiteral("orange");
    return QStringLiteral("secondary");
}

QString SidebarUpdateButtonModel::helpText() const
{
    if (!m_updater)
        return {};
    // m_showResult is not asked here, so the failure text lasts as long as the phase does.
    if (m_updater->phase() == Phase::failed)
        return m_updater->failureText();
    if (m_compact && (m_updater->availableUpdate() || m_updater->isReady()))
        return title();
    return QStringLiteral("Pemmo ") + AppVersion::fullText(m_updater->bundleInfo())
           + lastCheckedText(m_updater->lastChecked(), Clock::shared().now())
           + Lang::pick("。点击检查更新，右键可设置自动检查。",
                        ". Click to check for updates; right-click for auto-check.");
}

QString SidebarUpdateButtonModel::lastCheckedText(const std::optional<QDateTime> &date, const QDateTime &now)
{
    if (!date)
        return {};
    // A date ahead of now, as after the clock is set back, counts as 0 seconds and reads as "now".
    const qint64 seconds = std::max<qint64>(0, date->secsTo(now));
    const auto count = [](qint64 n, const char *zh, const char *one, const char *many) {
        return Lang::pick(QString::fromUtf8(zh).arg(n), QString::fromUtf8(n == 1 ? one : many).arg(n));
    };
    // The limits must rise from branch to branch. Units are elapsed time rounded down, not
    // calendar days: 5,400 seconds give "1 hour ago", 30 hours "yesterday", 29 days "4 weeks ago"
    // and 364 days "12 months ago".
    QString when;
    if (seconds < 60)
        when = Lang::pick("刚刚", "now");
    else if (seconds < 3600)
        when = count(seconds / 60, "%1 分钟前", "%1 minute ago", "%1 minutes ago");
    else if (seconds < 86400)
        when = count(seconds / 3600, "%1 小时前", "%1 hour ago", "%1 hours ago");
    else if (seconds < 2 * 86400)
        when = Lang::pick("昨天", "yesterday");
    else if (seconds < 7 * 86400)
        when = count(seconds / 86400, "%1 天前", "%1 day ago", "%1 days ago");
    else if (seconds < 30 * 86400)
        when = count(seconds / (7 * 86400), "%1 周前", "%1 week ago", "%1 weeks ago");
    else if (seconds < 365 * 86400)
        when = count(seconds / (30 * 86400), "%1 个月前", "%1 month ago", "%1 months ago");
    else
        when = count(seconds / (365 * 86400), "%1 年前", "%1 year ago", "%1 years ago");
    return Lang::pick("，上次检查 ", ", last checked ") + when;
}

void SidebarUpdateButtonModel::click()
{
    if (!m_updater || checking())
        return;
    if (m_updater->availableUpdate()) {
        m_updater->setPrompt(true);
        return;
    }
    m_updater->check(true);
}

// Updater holds this setting, as it does the one for auto-download; the model keeps no copy of
// either.
bool SidebarUpdateButtonModel::autoCheck() const
{
    return Updater::autoCheckEnabled();
}

void SidebarUpdateButtonModel::setAutoCheck(bool on)
{
    Updater::setAutoCheckEnabled(on);
}

bool SidebarUpdateButtonModel::autoDownload() const
{
    return Updater::autoDownloadEnabled();
}

void SidebarUpdateButtonModel::setAutoDownload(bool on)
{
    Updater::setAutoDownloadEnabled(on);
}

#include "moc_SidebarUpdateButtonModel.cpp"
