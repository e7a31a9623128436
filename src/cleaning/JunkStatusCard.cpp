#include "cleaning/JunkStatusCard.h"

#include "cleaning/JunkModel.h"
#include "cleaning/JunkRowInfo.h"
#include "foundation/DeletionEngine.h"
#include "foundation/Feedback.h"
#include "foundation/Format.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "foundation/RunningAppsMonitor.h"

#include <QFileInfo>

JunkStatusCard::JunkStatusCard(const JunkRowCache *rows, QObject *parent)
    : QObject(parent)
    , m_rows(rows)
{
    connect(&m_settle, &ClockTimer::timeout, this, [this] {
        m_settled = true;
        emit changed();
    });
}

void JunkStatusCard::setModel(JunkModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_settled = false;
    m_settle.stop();
    if (model) {
        // Each new clean-up shows afresh, for as long as the window's feedback.
        connect(model, &JunkModel::feedback, this, [this](const Feedback &feedback) {
            if (feedback.kind != Feedback::Kind::cleanup)
                return;
            m_settled = false;
            m_settle.start(shownMs);
            emit changed();
        });
    }
    emit changed();
}

void JunkStatusCard::update(const JunkDeletionPlan &currentPlan)
{
    m_plan = currentPlan;
    emit changed();
}

bool JunkStatusCard::failures() const
{
    return m_model && !m_model->cleanupFailures().isEmpty();
}

bool JunkStatusCard::visible() const
{
    // Failures and skips stay until they are dealt with; a clean-up with
    // nothing left to act on clears like the rest of the feedback.
    return failures() || skips() || (m_model && m_model->lastCleanupResult() && !m_settled);
}

QString JunkStatusCard::outcome() const
{
    if (!m_model || !m_model->lastCleanupResult())
        return {};
    const RemoveResult &result = *m_model->lastCleanupResult();
    // Items already gone before the run were not done by it.
    if (result.removed.size() - result.missing.size() < 1)
        return QStringLiteral("none");
    return result.failed.isEmpty() ? QStringLiteral("done") : QStringLiteral("partial");
}

QString JunkStatusCard::title() const
{
    const QString state = outcome();
    if (state == QLatin1String("none"))
        return Lang::pick("未清理任何项目", "Nothing Cleaned");
    if (state == QLatin1String("partial") || failures())
        return Lang::pick("清理未完成", "Cleanup Incomplete");
    if (skips())
        return Lang::pick("部分项目将跳过", "Some Items Will Be Skipped");
    return Lang::pick("清理完成", "Cleanup Complete");
}

QStringList JunkStatusCard::runningOwnerIDs() const
{
    QStringList ids;
    for (const FileItem &item : m_plan.blocked) {
        const QStringList owners =
            item.stoppedOwnerIDs + (m_rows ? m_rows->pathOwners(item) : ownerBundleIDs(item.url));
        for (const QString &id : std::as_const(owners))
            if (RunningAppsMonitor::shared().isRunning(id))
                ids << id;
    }
    ids.removeDuplicates();
    ids.sort();
    return ids;
}

QString JunkStatusCard::detail() const
{
    if (!m_model)
        return {};
    if (!m_model->lastCleanupResult()) {
        QStringList names;
        for (const QString &id : runningOwnerIDs())
            names << appDisplayName(id);
        // Failures kept from a clean-up whose result is gone (restored from
        // the Trash) with no application in the way: there is nobody to name.
        if (names.isEmpty())
            return {};
        const qsizetype b = m_plan.blocked.size();
        return Lang::pick(
            names.join(QStringLiteral("、")) + QStringLiteral(" 正在运行，跳过 %1 项；其余内容可继续处理。").arg(b),
            names.join(QStringLiteral(", "))
                + (b == 1 ? QStringLiteral(" is running; skip 1 item and continue with the rest.")
                          : QStringLiteral(" is running; skip %1 items and continue with the rest.").arg(b)));
    }
    const RemoveResult result = *m_model->lastCleanupResult();
    QString text = result.summary();
    if (result.trashedBytes >= 1) {
        const QString t = formatBytes(result.trashedBytes);
        text +=
            Lang::pick(QStringLiteral(" · 已移到废纸篓 ") + t, QStringLiteral(" · ") + t + QStringLiteral(" in Trash"));
    }
    // What was deleted for good, also beside what went to the Trash in a run
    // that did both, as the journal and Home count it.
    const qint64 f = result.freed - result.trashedBytes;
    if (f >= 1)
        text += Lang::pick(QStringLiteral(" · 已释放 ") + formatBytes(f),
                           QStringLiteral(" · ") + formatBytes(f) + QStringLiteral(" reclaimed"));
    else if (result.trashedBytes < 1)
        text += Lang::pick(" · 未释放空间", " · No space reclaimed");
    return text;
}

QString JunkStatusCard::quitSentence() const
{
    return Lang::pick("请保存工作并自行退出以下应用，再重新核对。",
                      "Save your work and quit these apps, then review again.");
}

QVariantList JunkStatusCard::runningApps() const
{
    QVariantList out;
    // The names are listed plainly: this system gives no way to bring another
    // application to the front.
    for (const QString &id : runningOwnerIDs())
        out << QVariantMap{{QStringLiteral("bundleID"), id}, {QStringLiteral("name"), appDisplayName(id)}};
    return out;
}

QVariantList JunkStatusCard::failureRows() const
{
    QVariantList out;
    if (!m_model)
        return out;
    for (const CleanupFailure &f : m_model->cleanupFailures())
        out << QVariantMap{{QStringLiteral("id"), f.id.toString(QUuid::WithoutBraces)},
                           {QStringLiteral("name"), oneLineName(QFileInfo(f.url).fileName())},
                           {QStringLiteral("reason"), DeletionEngine::reasonInCurrentLanguage(f.reason)},
                           {QStringLiteral("path"), f.url}};
    return out;
}

bool JunkStatusCard::canRestore() const
{
    return m_model && m_model->lastRecordID() && m_model->lastTrashed() >= 1;
}

void JunkStatusCard::restore()
{
    if (canRestore())
        m_model->restoreLastClean();
}

#include "moc_JunkStatusCard.cpp"
