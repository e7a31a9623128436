/*
 * Connects the clipboard settings page to the history and the stored settings. The on/off switch,
 * auto-paste and the limit are copied into members at construction, and later changes go through
 * the setters here; the mode, image budget and retention are read from the settings on each call.
 * A setter ignores an unchanged value, stores a new one, then has the history restart or prune
 * where the setting calls for it. changed() reports settings and historyChanged() reports the
 * history's content and notice.
 */
#include "tools/ClipboardPage.h"

#include "foundation/Lang.h"
#include "foundation/PowerManager.h"
#include "platform/windows/PasteTarget.h"
#include "tools/ClipboardHistory.h"
#include "tools/ToolsSettings.h"

namespace {

// Three significant digits without trailing zeros: 0.5 gives "0.5" and 1.0 gives "1". modeNote
// relies on the latter to choose the singular.
QString seconds(double value)
{
    return QString::number(value, 'g', 3);
}

} // namespace

ClipboardPage::ClipboardPage(QObject *parent)
    : ClipboardPage(ClipboardHistory::shared(), parent)
{
}

// `history` is held by reference and must outlive the page.
ClipboardPage::ClipboardPage(ClipboardHistory &history, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_enabled(ClipboardHistory::isEnabled())
    , m_autoPaste(ClipboardHistory::autoPaste())
    , m_limit(ClipboardHistory::limit())
{
    // The count, its text and the notice share one notify signal, so both history signals lead to
    // it.
    connect(&history, &ClipboardHistory::itemsChanged, this, &ClipboardPage::historyChanged);
    connect(&history, &ClipboardHistory::recordingNoticeChanged, this, &ClipboardPage::historyChanged);
    // modeNote quotes intervals that depend on the power level, so a new level makes its text out
    // of date.
    connect(&PowerManager::shared(), &PowerManager::levelChanged, this, &ClipboardPage::changed);
    // The setters of these three settings emit nothing themselves; changed() comes from here, and
    // so also follows a change made outside the page. The enabled, auto-paste and limit keys are
    // left out because their setters emit directly.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (isAnyOf(key, ToolsSettings::clipboardRecordingMode, ToolsSettings::clipboardImageBudgetMB,
                    ToolsSettings::clipboardRetentionDays))
            emit changed();
    });
}

void ClipboardPage::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    // Stored before the history is started or stopped, so isEnabled() already gives the new value
    // during those calls.
    ClipboardHistory::setEnabled(on);
    if (on)
        m_history.start();
    else
        m_history.stop();
    emit changed();
}

void ClipboardPage::setAutoPaste(bool on)
{
    if (on == m_autoPaste)
        return;
    m_autoPaste = on;
    ClipboardHistory::setAutoPaste(on);
    emit changed();
}

void ClipboardPage::setLimit(int limit)
{
    if (limit == m_limit)
        return;
    m_limit = limit;
    ClipboardHistory::setLimit(limit);
    // The limit must be stored before pruning, because the history reads its settings afresh; the
    // other way round would prune to the old limit.
    m_history.prune();
    emit changed();
}

// Gives the raw stored word, the same kind of value as in modeOptions. With nothing stored, the
// mode reads as "economical".
QString ClipboardPage::recordingMode() const
{
    return ToolsSettings::clipboardRecordingMode.storedRaw().value_or(QStringLiteral("economical"));
}

void ClipboardPage::setRecordingMode(const QString &raw)
{
    // setRaw stores the value as part of this condition. If it reports failure, the running
    // history is left alone.
    if (raw == recordingMode() || !ToolsSettings::clipboardRecordingMode.setRaw(raw))
        return;
    // Stopping first ends the recording that was set up under the old mode, as the mode decides
    // the polling interval.
    m_history.stop();
    m_history.start();
}

// The setting is 64 bits wide and the property an int. Clamping makes a stored 5,000,000,000 read
// as 2,147,483,647 instead of wrapping to an unrelated number.
int ClipboardPage::imageBudget() const
{
    return int(std::clamp<qint64>(ToolsSettings::clipboardImageBudgetMB.get(), INT_MIN, INT_MAX));
}

void ClipboardPage::setImageBudget(int megabytes)
{
    if (megabytes == imageBudget())
        return;
    ToolsSettings::clipboardImageBudgetMB.set(megabytes);
    m_history.prune();
}

// Clamped to the range of int for the same reason as imageBudget.
int ClipboardPage::retentionDays() const
{
    return int(std::clamp<qint64>(ToolsSettings::clipboardRetentionDays.get(), INT_MIN, INT_MAX));
}

void ClipboardPage::setRetentionDays(int days)
{
    if (days == retentionDays())
        return;
    ToolsSettings::clipboardRetentionDays.set(days);
    m_history.prune();
}

int ClipboardPage::count() const
{
    return m_history.count();
}

QString ClipboardPage::countText() const
{
    return Lang::counted(m_history.count(), "%1 条", "%1 item", "%1 items");
}

QString ClipboardPage::recordingNotice() const
{
    return m_history.recordingNotice();
}

bool ClipboardPage::accessDenied() const
{
    return m_history.accessDenied();
}

bool ClipboardPage::canType() const
{
    return platform::PasteTarget::shared().canType();
}

// The intervals come from the same rules for both modes, whichever is chosen, so the user can
// compare them. The unit is tested on the formatted text, so it agrees with the number shown: "1
// second" but "0.5 seconds".
QString ClipboardPage::modeNote() const
{
    const PowerLevel level = PowerManager::shared().level();
    const QString instant = seconds(ClipboardRules::pollInterval(ClipboardRecordingMode::instant, level));
    const QString economical = seconds(ClipboardRules::pollInterval(ClipboardRecordingMode::economical, level));
    const auto unit = [](const QString &n) {
        return n == QLatin1String("1") ? QStringLiteral("second") : QStringLiteral("seconds");
    };
    if (!Lang::isEnglish())
        return QString::fromUtf8(
                   "即时记录每 %1 秒检查一次，尽量捕获连续复制；省电记录每 %2 秒检查一次，快速连续复制可能漏记。"
                   "锁屏时暂停记录。")
            .arg(instant, economical);
    return QStringLiteral("Instant mode checks every %1 %2 to catch rapid copies. Economical mode checks every %3 %4 "
                          "and may miss rapid copies. Recording pauses while locked.")
        .arg(instant, unit(instant), economical, unit(economical));
}

QVariantList ClipboardPage::modeOptions() const
{
    return {
        QVariantMap{{"value", "instant"}, {"label", Lang::pick("即时记录", "Instant")}},
        QVariantMap{{"value", "economical"}, {"label", Lang::pick("省电记录", "Economical")}},
        QVariantMap{{"value", "paused"}, {"label", Lang::pick("暂停", "Paused")}},
    };
}

// The parameters run English then Chinese, while Lang::pick takes Chinese first. The unit brings
// its own leading space: 7 with " days" gives "7 days".
QVariantMap ClipboardPage::unitOptionLabel(int n, const QString &en, const QString &zh)
{
    return {{"value", n}, {"label", QString::number(n) + Lang::pick(zh, en)}};
}

QVariantList ClipboardPage::budgetOptions() const
{
    QVariantList options;
    for (int n : {32, 64, 128, 256})
        options << unitOptionLabel(n, QStringLiteral(" MB"), QStringLiteral(" MB"));
    return options;
}

QVariantList ClipboardPage::retentionOptions() const
{
    QVariantList options;
    for (int n : {7, 30, 90})
        options << unitOptionLabel(n, QStringLiteral(" days"), QString::fromUtf8(" 天"));
    return options;
}

QVariantList ClipboardPage::limitOptions() const
{
    QVariantList options;
    for (int n : {50, 100, 200, 500})
        options << unitOptionLabel(n, QStringLiteral(" items"), QString::fromUtf8(" 条"));
    return options;
}

void ClipboardPage::openPanel()
{
    m_history.togglePanel();
}

void ClipboardPage::clearHistory()
{
    // The argument is keepPinned.
    m_history.clear(true);
}

#include "moc_ClipboardPage.cpp"
