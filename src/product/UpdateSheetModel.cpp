#include "product/UpdateSheetModel.h"

#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "product/Updater.h"

using Phase = Updater::Phase;

UpdateSheetModel::UpdateSheetModel()
    : UpdateSheetModel(Updater::shared())
{
}

UpdateSheetModel::UpdateSheetModel(Updater &updater, QObject *parent)
    : QObject(parent)
    , m_updater(&updater)
{
    connect(&updater, &Updater::changed, this, &UpdateSheetModel::updaterChanged);
}

UpdateSheetModel::~UpdateSheetModel() = default;

void UpdateSheetModel::updaterChanged()
{
    if (m_retrying && m_updater && m_updater->phase() != Phase::checking) {
        m_retrying = false;
        // Once the check has finished its own steps.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_updater)
                    m_updater->installOrPrepare();
            },
            Qt::QueuedConnection);
    }
    emit changed();
}

bool UpdateSheetModel::prompt() const
{
    return m_updater && m_updater->prompt();
}

void UpdateSheetModel::setPrompt(bool value)
{
    if (m_updater)
        m_updater->setPrompt(value);
}

QString UpdateSheetModel::title() const
{
    const QString version = m_updater && m_updater->latest() ? m_updater->latest()->version : QString();
    return Lang::pick("发现新版本Pemmo ", "Pemmo ") + version + Lang::pick("", " is available");
}

QString UpdateSheetModel::subtitle() const
{
    const qint64 size = m_updater && m_updater->latest() ? m_updater->latest()->size : 0;
    const QString running = Bundle::shortVersion(m_updater ? m_updater->bundleInfo() : Bundle::info());
    return Lang::pick("当前版本 ", "You have ") + running + Lang::pick(" · 更新包 ", " · ") + formatBytes(size)
           + Lang::pick("", " download");
}

QString UpdateSheetModel::notes() const
{
    return m_updater && m_updater->latest() ? m_updater->latest()->notes.value_or(QString()) : QString();
}

QString UpdateSheetModel::status() const
{
    switch (m_updater ? m_updater->phase() : Phase::idle) {
    case Phase::downloading:
        return QStringLiteral("progress");
    case Phase::preparing:
        return QStringLiteral("preparing");
    case Phase::installing:
        return QStringLiteral("installing");
    case Phase::ready:
        return QStringLiteral("ready");
    case Phase::failed:
        return QStringLiteral("failed");
    default:
        return QStringLiteral("kept");
    }
}

QString UpdateSheetModel::statusText() const
{
    switch (m_updater ? m_updater->phase() : Phase::idle) {
    case Phase::downloading:
        // Truncated toward zero: 0.999 reads 99.
        return Lang::pick("正在下载… ", "Downloading… ") + QString::number(int(m_updater->progress() * 100)) + u'%';
    case Phase::preparing:
        return Lang::pick("正在校验更新包…", "Verifying update…");
    case Phase::installing:
        return Lang::pick("正在校验并安装，完成后会自动重新打开Pemmo…",
                          "Verifying and installing — Pemmo will reopen…");
    case Phase::ready:
        return Lang::pick("更新已下载并通过校验，点击后重启安装。",
                          "Downloaded and verified. Restart when you’re ready.");
    case Phase::failed:
        return m_updater->failureText();
    default:
        return Lang::pick("更新会保留你的设置、权限和清理记录。", "Your settings, permissions and history are kept.");
    }
}

double UpdateSheetModel::progress() const
{
    return m_updater && m_updater->phase() == Phase::downloading ? m_updater->progress() : 0.0;
}

bool UpdateSheetModel::working() const
{
    switch (m_updater ? m_updater->phase() : Phase::idle) {
    case Phase::checking:
    case Phase::downloading:
    case Phase::preparing:
    case Phase::installing:
        return true;
    default:
        return false;
    }
}

bool UpdateSheetModel::installing() const
{
    return m_updater && m_updater->phase() == Phase::installing;
}

QString UpdateSheetModel::secondaryTitle() const
{
    return working() && !installing() ? Lang::pick("后台继续", "Continue in Background") : Lang::pick("稍后", "Later");
}

QString UpdateSheetModel::primaryTitle() const
{
    if (m_updater && m_updater->phase() == Phase::failed)
        return Lang::pick("重试", "Retry");
    if (m_updater && m_updater->isReady())
        return Lang::pick("重启更新", "Restart to Update");
    return Lang::pick("下载更新", "Download Update");
}

void UpdateSheetModel::skip()
{
    if (!m_updater || working())
        return;
    m_updater->skipVersion();
}

void UpdateSheetModel::later()
{
    if (!m_updater || installing())
        return;
    m_updater->setPrompt(false);
}

void UpdateSheetModel::primary()
{
    if (!m_updater || working() || m_retrying)
        return;
    if (m_updater->phase() == Phase::failed) {
        m_retrying = true;
        m_updater->check(true);
        // A check that could not start, or ended at once, goes on now.
        if (m_retrying && m_updater->phase() != Phase::checking) {
            m_retrying = false;
            m_updater->installOrPrepare();
        }
        return;
    }
    m_updater->installOrPrepare();
}

#include "moc_UpdateSheetModel.cpp"
