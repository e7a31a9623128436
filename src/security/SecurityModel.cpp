/*
 * Reads the system's protections and judges the launch items, then offers both as rows. scan()
 * runs readChecks() and judge() on a worker and hands their results to publish(), which replaces
 * the state on the model's own thread. A fixed table drives the checks: the same entry supplies
 * the tool to ask, the words to look for, the texts of the row and the remedy that fix() applies.
 * An administrator fix ends in a new scan, so the state shown comes from the tools and is not
 * assumed from the fix.
 */
#include "security/SecurityModel.h"

#include "foundation/AdminShell.h"
#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "platform/apps/CodeSignature.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"
#include "security/SecuritySettings.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent>
#include <memory>

namespace {

// One protection: the tool that tells its state (by its system path, with
// fixed arguments), the words of its answer for off and on, and its fix.
struct CheckSpec
{
    const char *id;
    const char *zh;
    const char *en;
    const char *tool;
    QStringList arguments;
    // Both word lists are searched for anywhere in the tool's output, ignoring case.
    const char *offWords;
    const char *onWords;
    // This and settingsFix are empty strings, not null, when there is no such remedy; fix() and
    // checkRows() test their first character.
    const char *adminFix;
    const char *settingsFix;
    const char *offNoteZh;
    const char *offNoteEn;
};

const QList<CheckSpec> &checkSpecs()
{
    // Built once and never changed, so the worker and the GUI thread can both read it. Its order
    // is the order of the rows. Off and on mean bad and good here, not the tool's own wording: for
    // "profiles", "MDM enrollment: Yes" is the off answer, because being managed is what the check
    // warns of.
    static const QList<CheckSpec> specs = {
        {"sip",
         "系统完整性保护",
         "System Integrity Protection",
         "/usr/bin/csrutil",
         {QStringLiteral("status")},
         "disabled",
         "enabled",
         "",
         "",
         "需要在恢复模式中用 csrutil enable 打开",
         "Turn it on with csrutil enable in Recovery"},
        {"gatekeeper",
         "Gatekeeper 应用检查",
         "Gatekeeper",
         "/usr/sbin/spctl",
         {QStringLiteral("--status")},
         "assessments disabled",
         "assessments enabled",
         "/usr/sbin/spctl --master-enable",
         "",
         "只打开认得出开发者的 App",
         "Only apps from identified developers open"},
        {"fileVault",
         "FileVault 磁盘加密",
         "FileVault disk encryption",
         "/usr/bin/fdesetup",
         {QStringLiteral("status")},
         "FileVault is Off",
         "FileVault is On",
         "",
         "x-apple.systempreferences:com.apple.preference.security?FileVault",
         "丢了电脑，别人也读不出数据",
         "Keeps your data unreadable if the Mac is lost"},
        {"firewall",
         "防火墙",
         "Firewall",
         "/usr/libexec/ApplicationFirewall/socketfilterfw",
         {QStringLiteral("--getglobalstate")},
         "disabled",
         "enabled",
         "/usr/libexec/ApplicationFirewall/socketfilterfw --setglobalstate on",
         "",
         "挡住未经允许的连入",
         "Blocks incoming connections you did not allow"},
        {"profiles",
         "未被其他机构管理",
         "Not managed by an organisation",
         "/usr/bin/profiles",
         {QStringLiteral("status"), QStringLiteral("-type"), QStringLiteral("enrollment")},
         "MDM enrollment: Yes",
         "MDM enrollment: No",
         "",
         "x-apple.systempreferences:com.apple.preferences.configurationprofiles",
         "看看描述文件是不是你认识的",
         "Check that you know the profiles installed"},
    };
    return specs;
}

// The pointer leads into the static table and stays valid for the rest of the run; null for an
// unknown id.
const CheckSpec *specFor(const QString &id)
{
    for (const CheckSpec &spec : checkSpecs()) {
        if (id == QLatin1String(spec.id))
            return &spec;
    }
    return nullptr;
}

QString levelName(SecurityFinding::Level level)
{
    switch (level) {
    case SecurityFinding::Level::info:
        return QStringLiteral("info");
    case SecurityFinding::Level::warning:
        return QStringLiteral("warning");
    case SecurityFinding::Level::danger:
        return QStringLiteral("danger");
    }
    return {};
}

// Asked again by findingRows() each time the rows are built, so they don't rely on the title that
// the scan stored.
QString findingTitle(SecurityFinding::Reason reason)
{
    switch (reason) {
    case SecurityFinding::Reason::unsigned_:
        return Lang::pick("程序没有有效签名", "Its program is not validly signed");
    case SecurityFinding::Reason::fakeApple:
        return Lang::pick("自称 Apple，却不是 Apple 签名", "Claims to be Apple's but is not signed by Apple");
    case SecurityFinding::Reason::hiddenFolder:
        return Lang::pick("程序藏在隐藏文件夹里", "Its program sits in a hidden folder");
    case SecurityFinding::Reason::orphaned:
        return Lang::pick("对应的程序已经不在了", "Its program is gone");
    }
    return {};
}

// The home's own data, settings, cache and state folders, where a desktop
// keeps programs' files in plain sight although their names start with a dot.
QStringList homeBaseFolders()
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // Without XDG folders there are no exceptions, and a dot folder anywhere on the path counts as
    // hidden.
    if (!places.isXdg())
        return {};
    return {places.dataHome(), places.configHome(), places.cacheHome(), places.stateHome()};
}

// Tells whether a folder on the program's path starts with a dot, leaving out the part that
// belongs to a base folder. With the base "/home/u/.config", the path "/home/u/.config/app/run" is
// reduced to "/app/run" and passes, while "/home/u/.tools/run" is reported.
bool inHiddenFolder(const QString &program, const QStringList &bases)
{
    QString below = program;
    for (const QString &base : bases) {
        // The added slash keeps "/home/u/.config-old/run" from passing as part of
        // "/home/u/.config".
        if (program.startsWith(base + QLatin1Char('/'))) {
            below = program.mid(base.size());
            break;
        }
    }
    const QStringList parts = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Stops before the last part, which is the program itself: a file named ".run" in an ordinary
    // folder is not reported.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i).startsWith(QLatin1Char('.')))
            return true;
    }
    return false;
}

} // namespace

SecurityModel::SecurityModel(QObject *parent)
    : QObject(parent)
{
}

SecurityModel &SecurityModel::shared()
{
    // Never deleted, so it is not torn down among the other statics at exit.
    static SecurityModel *model = new SecurityModel;
    return *model;
}

QList<SystemCheck> SecurityModel::readChecks()
{
    QList<SystemCheck> checks;
    for (const CheckSpec &spec : checkSpecs()) {
        SystemCheck check;
        check.id = QLatin1String(spec.id);
        check.title = Lang::pick(spec.zh, spec.en);
        check.adminFix = QLatin1String(spec.adminFix);
        check.settingsFix = QLatin1String(spec.settingsFix);
        // The tools run one after another, so their waiting times add up.
        const ProcessOutput out = CommandRunner::run(QString::fromLatin1(spec.tool), spec.arguments, 10);
        // A tool that does not start or says neither word leaves the state unread.
        if (out.launched && !out.timedOut) {
            // The off words are tested first, so an answer holding both counts as off. For
            // example, "Firewall is enabled" lacks "disabled" and contains "enabled", which gives
            // true.
            if (out.out.contains(QLatin1String(spec.offWords), Qt::CaseInsensitive))
                check.ok = false;
            else if (out.out.contains(QLatin1String(spec.onWords), Qt::CaseInsensitive))
                check.ok = true;
        }
        checks.append(check);
    }
    return checks;
}

// Gives at most one finding for each item. The order of the tests sets which reason wins: a
// missing program, then a false Apple label, then a hidden folder, then an invalid signature.
QList<SecurityFinding> SecurityModel::judge(const QList<LaunchItem> &items)
{
    QList<SecurityFinding> findings;
    const QStringList bases = homeBaseFolders();
    for (const LaunchItem &item : items) {
        // Signatures belong to launchd jobs; a desktop's autostart entries
        // and user units have none to check, but where their program lies
        // tells as much. A bare name is looked up when it starts: not judged.
        const bool job = item.source == LaunchItem::Source::launchJob;
        if (item.program.isEmpty() || (!job && !item.program.startsWith(QLatin1Char('/'))))
            continue;
        SecurityFinding finding;
        finding.label = item.label;
        finding.url = item.url;
        // Existence and signature are checked at this location, while the hidden-folder test below
        // uses the path as the launch item states it.
        const QString program = platform::systemLocation(item.program);
        // Only a launchd job can claim to be Apple's by its label; the same prefix on a desktop
        // entry has no effect.
        const bool apple = job && item.label.startsWith(QLatin1String("com.apple."));
        if (!QFileInfo::exists(program)) {
            finding.reason = SecurityFinding::Reason::orphaned;
            finding.level = SecurityFinding::Level::info;
        } else {
            // Other sources get an empty signature as a placeholder. The signature test further
            // down asks for a job first, so this placeholder is not reported as unsigned.
            const platform::CodeSignatureInfo signature =
                job ? platform::inspect(program) : platform::CodeSignatureInfo{};
            // A job that Apple did sign is passed over here, before the folder test, so it is not
            // reported even from a hidden folder.
            if (apple && signature.appleAnchored)
                continue;
            // A valid signature does not help here: an Apple label signed by somebody else is
            // still the one case rated as danger.
            if (apple) {
                finding.reason = SecurityFinding::Reason::fakeApple;
                finding.level = SecurityFinding::Level::danger;
            } else if (inHiddenFolder(item.program, bases)) {
                finding.reason = SecurityFinding::Reason::hiddenFolder;
                finding.level = SecurityFinding::Level::warning;
            } else if (job && !signature.valid) {
                finding.reason = SecurityFinding::Reason::unsigned_;
                finding.level = SecurityFinding::Level::warning;
            } else {
                continue;
            }
        }
        finding.title = findingTitle(finding.reason);
        findings.append(finding);
    }
    return findings;
}

QFuture<void> SecurityModel::scan()
{
    // Shared because both continuations below must be able to finish it, and a QPromise can't be
    // copied.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    m_scanning = true;
    emit changed();
    struct Result
    {
        QList<SystemCheck> checks;
        QList<SecurityFinding> findings;
    };
    QPointer<SecurityModel> self(this);
    // Captures nothing and calls only static functions, so the worker doesn't touch the model.
    QtConcurrent::run([] {
        return Result{readChecks(), judge(LaunchItem::scanAll())};
    })
        .then(this,
              [self, promise](const Result &result) {
                  // Published before the promise is finished, so whoever waits on the future finds
                  // the new results in place.
                  if (self)
                      self->publish(result.checks, result.findings);
                  // Finished even when the model is gone, so that a waiting caller is not left
                  // hanging.
                  promise->finish();
              })
        .onCanceled([promise] { promise->finish(); });
    return future;
}

void SecurityModel::publish(const QList<SystemCheck> &checks, const QList<SecurityFinding> &findings)
{
    m_checks = checks;
    m_findings = findings;
    m_scannedOnce = true;
    m_scanning = false;
    // Stamped when the results arrive, not when the scan began, and before changed(), so that
    // lastCheckText() is already current when the view asks for it.
    SecuritySettings::securityLastCheck.set(Clock::shared().now());
    emit changed();
}

void SecurityModel::fix(const QString &id)
{
    const CheckSpec *spec = specFor(id);
    // One administrator fix at a time. While it runs, requests that would only open a settings
    // pane are ignored too.
    if (!spec || m_fixing)
        return;
    // A settings pane takes precedence over an administrator line. Nothing here learns what the
    // user does in the pane, so the row keeps its state until the next scan.
    if (*spec->settingsFix) {
        platform::openSystemSettings(QLatin1String(spec->settingsFix));
        return;
    }
    // Protections with neither remedy, such as "sip", end here; their note tells the user what to
    // do instead.
    if (!*spec->adminFix)
        return;
    m_fixing = true;
    m_fixFailure.clear();
    emit changed();
    QPointer<SecurityModel> self(this);
    // The id only selects a table entry; the line that runs is the fixed text from that entry.
    AdminShell::run(QLatin1String(spec->adminFix), 0, Lang::pick(spec->zh, spec->en))
        .then(this, [self](const AdminShell::Result &result) {
            if (!self)
                return;
            self->m_fixing = false;
            // A cancelled prompt changed nothing and needs no word; a line
            // that failed says why, or the unchanged row would be all the
            // user learns.
            if (!result.ok() && result.status != AdminShell::Status::declined)
                self->m_fixFailure = AdminShell::failureText(result);
            // Runs after a failure or a cancelled prompt as well. Its first changed() also
            // announces the cleared m_fixing and any failure text set above, so no separate signal
            // is needed.
            self->scan();
        });
}

QVariantList SecurityModel::checkRows() const
{
    QVariantList rows;
    for (const SystemCheck &check : m_checks) {
        const CheckSpec *spec = specFor(check.id);
        if (!spec)
            continue;
        // Three states: a check without a value is shown as not readable, not as off, and gets
        // neither a note nor a fix.
        QString state = check.ok ? (*check.ok ? Lang::pick("已开启", "On") : Lang::pick("未开启", "Off"))
                                 : Lang::pick("读不出来", "Not readable");
        QString note = check.ok && !*check.ok ? Lang::pick(spec->offNoteZh, spec->offNoteEn) : QString();
        // The title is picked from the table again, not taken from the check, so it follows the
        // current language. An unread state passes an invalid QVariant as "ok", which the view can
        // tell from false.
        rows.append(QVariantMap{
            {QStringLiteral("id"), check.id},
            {QStringLiteral("title"), Lang::pick(spec->zh, spec->en)},
            {QStringLiteral("state"), state},
            {QStringLiteral("ok"), check.ok ? QVariant(*check.ok) : QVariant()},
            {QStringLiteral("note"), note},
            {QStringLiteral("fixable"), check.ok && !*check.ok && (*spec->adminFix || *spec->settingsFix)}});
    }
    return rows;
}

QVariantList SecurityModel::findingRows() const
{
    QVariantList rows;
    for (const SecurityFinding &finding : m_findings) {
        rows.append(QVariantMap{{QStringLiteral("label"), finding.label},
                                {QStringLiteral("url"), finding.url},
                                {QStringLiteral("title"), findingTitle(finding.reason)},
                                {QStringLiteral("level"), levelName(finding.level)}});
    }
    return rows;
}

QString SecurityModel::lastCheckText() const
{
    // Read from the setting that publish() stamps, not from m_scannedOnce; an invalid date stands
    // for no check so far.
    const QDateTime last = SecuritySettings::securityLastCheck.get();
    if (!last.isValid())
        return Lang::pick("还没检查过", "Not checked yet");
    return Lang::pick(QStringLiteral("上次检查：%1"), QStringLiteral("Last check: %1")).arg(formatDayAndTime(last));
}

#include "moc_SecurityModel.cpp"
