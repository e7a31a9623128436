#include "platform/processes/ToolPaths.h"

#include "platform/processes/ProcessInfo.h"

#include <QHash>

namespace platform {

namespace {

bool isInToolFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    const QString folder = path.left(slash);
    for (const char *toolFolder : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/libexec"}) {
        if (folder == QLatin1String(toolFolder))
            return true;
    }
    // The system's helpers below /usr/libexec ("/usr/libexec/ApplicationFirewall/socketfilterfw").
    return folder.startsWith(QLatin1String("/usr/libexec/"));
}

// Single quotes around anything but the plainest path.
QString shellWord(const QString &text)
{
    bool plain = !text.isEmpty();
    for (const QChar c : text) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('/') && c != QLatin1Char('.')
            && c != QLatin1Char('_') && c != QLatin1Char('-'))
            plain = false;
    }
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Tools this host keeps in another folder than the Mac does.
QString hostPath(const QString &systemPath)
{
    static const QHash<QString, QString> moved{
        {QStringLiteral("/usr/sbin/lsof"), QStringLiteral("/usr/bin/lsof")},
    };
    return moved.value(systemPath, systemPath);
}

} // namespace

QString toolPath(const QString &systemPath)
{
    const QString fakes = testFolderOverride("VESK_TEST_TOOLS");
    if (fakes.isEmpty() || !isInToolFolder(systemPath))
        return hostPath(systemPath);
    return fakes + systemPath.mid(systemPath.lastIndexOf(QLatin1Char('/')));
}

QString statIdentityCommand()
{
    // GNU coreutils' stat: -c picks the format.
    return shellWord(toolPath(QStringLiteral("/usr/bin/stat"))) + QStringLiteral(" -c %d:%i");
}

QString statIdentitiesCommand()
{
    // GNU coreutils' stat: --printf takes the format without a newline.
    return shellWord(toolPath(QStringLiteral("/usr/bin/stat"))) + QStringLiteral(" --printf '%d:%i '");
}

} // namespace platform
